/*
 * Drives a simulated world by exact amounts of time and checks what the clock, delayed calls and
 * routines do with it. Small behaviours count their hooks or append words to a list, and the tests
 * compare those records after each step. Changing the time scale between steps separates what
 * follows scaled time from what follows real time. The last test covers pauses held by the system
 * on top of the scale the game sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

struct Counter : Behaviour {
    int fixed = 0, updates = 0;
    void fixedUpdate() override { ++fixed; }
    void update() override { ++updates; }
};

TEST(TimeTest, FixedStepsFollowScaledTimeWithBoundedCatchUp) {
    TestWorld tw;
    auto* c = GameObject::create("c")->addComponent<Counter>();
    tw.advance(1.0);
    // Fifty steps in one second means a fixed step of 0.02 s. At half scale the next second holds
    // 0.5 s of scaled time, so 25 more steps make 75.
    EXPECT_EQ(c->fixed, 50);
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
    tw.setTimeScale(0.5f);
    tw.advance(1.0);
    EXPECT_EQ(c->fixed, 75);
    EXPECT_NEAR(Time::time(), 1.5, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-6);
    tw.setTimeScale(0);
    int before = c->fixed;
    tw.advance(1.0);
    EXPECT_EQ(c->fixed, before);
    EXPECT_NEAR(Time::time(), 1.5, 1e-6);
    // Three advances of one second each: real time keeps counting while scaled time stays at 1.5.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 3.0, 1e-6);
    tw.setTimeScale(1);
    before = c->fixed;
    // Unbounded, 5 s would ask for 250 fixed steps of 0.02 s in a single frame. The scale is back
    // at 1, so deltaTime can be compared directly with the maximum.
    tw.frames(1, 5.0); // a long stall: the frame is clamped and catch-up is bounded
    EXPECT_LE(c->fixed - before, tw.world().time().maxFixedStepsPerFrame);
    EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-6);
}

struct Caller : Behaviour {
    std::vector<std::string> calls;
};

TEST(InvokeTest, DelayedCallsByNameCountScaledTimeAndSurviveDisabling) {
    TestWorld tw;
    auto* c = GameObject::create("c")->addComponent<Caller>();
    c->invoke("StartLevel", 2.0, [c] { c->calls.push_back("StartLevel"); });
    c->invokeRepeating("Tick", 0.5, 0.5, [c] { c->calls.push_back("Tick"); });
    EXPECT_TRUE(c->isInvoking("StartLevel"));
    EXPECT_FALSE(c->isInvoking("Other"));
    // Disabling the component must not cancel or hold back calls already scheduled.
    c->setEnabled(false);
    // Ticks fall due at 0.5 and 1.0; the extra 0.01 keeps the check off the boundary.
    tw.advance(1.01);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"Tick", "Tick"}));
    tw.setTimeScale(0);
    tw.advance(5);
    EXPECT_EQ(c->calls.size(), 2u);
    tw.setTimeScale(1);
    // Scaled time goes from 1.01 to 2.01: a tick at 1.5, then StartLevel and a tick both due at
    // 2.0. StartLevel, scheduled first, is expected to run first.
    tw.advance(1.0);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"Tick", "Tick", "Tick", "StartLevel", "Tick"}));
    EXPECT_FALSE(c->isInvoking("StartLevel"));
    // StartLevel left the list once it ran, so Tick is the last pending call and the query without
    // a name turns false.
    c->cancelInvoke("Tick");
    EXPECT_FALSE(c->isInvoking());
    tw.advance(2);
    EXPECT_EQ(c->calls.size(), 5u);
}

TEST(InvokeTest, CallsOfADestroyedComponentNeverRun) {
    TestWorld tw;
    int runs = 0;
    auto* go = GameObject::create("c");
    auto* c = go->addComponent<Caller>();
    c->invoke("Later", 0.5, [&] { ++runs; });
    c->invokeRepeating("Again", 0.1, 0.1, [&] { ++runs; });
    // Both calls are still pending here, the earliest due at 0.1 s; destroying the object has to
    // drop them along with the component.
    destroy(go);
    tw.advance(1);
    EXPECT_EQ(runs, 0);
}

// --- routines

struct Runner : Behaviour {
    std::vector<std::string> log;
    bool flag = false;
    // Each word is logged just after a wait ends, so the last entry tells which wait the routine
    // is in now.
    Routine waits() {
        log.push_back("begin");
        co_await waitSeconds(1);
        log.push_back("scaled");
        co_await waitRealtime(1);
        log.push_back("real");
        co_await nextFrame();
        log.push_back("frame");
        co_await waitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine inner() {
        log.push_back("inner begin");
        co_await waitSeconds(0.5);
        log.push_back("inner end");
    }
    Routine outer() {
        log.push_back("outer begin");
        // Awaiting another routine runs it at once up to its first wait, and this one goes on when
        // that one has finished.
        co_await inner();
        log.push_back("outer end");
    }
    Routine immediate() {
        log.push_back("immediate");
        // Without a co_ keyword in the body this would not be a coroutine; it ends without ever
        // waiting.
        co_return;
    }
    Routine outerOfImmediate() {
        co_await immediate();
        log.push_back("after immediate");
    }
    // Ticks before it waits: one tick inside startRoutine, then one per frame. The counter must
    // outlive the routine.
    Routine forever(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await nextFrame();
        }
    }
};

TEST(RoutineTest, WaitsResumeAtTheRightMoments) {
    TestWorld tw;
    auto* r = GameObject::create("r")->addComponent<Runner>();
    auto h = r->startRoutine(r->waits());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}))
        << "the part before the first wait runs inside start";
    tw.setTimeScale(0);
    tw.advance(3);
    EXPECT_EQ(r->log.size(), 1u) << "scaled waits stand still at time scale 0";
    tw.setTimeScale(1);
    tw.advance(1);
    EXPECT_EQ(r->log.back(), "scaled");
    tw.setTimeScale(0);
    // The real-time wait takes 1 s; the remaining 0.05 s leaves room for the nextFrame() wait
    // after it.
    tw.advance(1.05);
    EXPECT_EQ(r->log.back(), "frame") << "real-time waits go on at time scale 0";
    // The flag is still false, so passing frames alone must not end the routine.
    tw.frames(3);
    EXPECT_TRUE(h.isRunning());
    r->flag = true;
    tw.frames(1);
    EXPECT_EQ(r->log.back(), "until");
    EXPECT_FALSE(h.isRunning());
}

TEST(RoutineTest, NestedRoutineResumesTheOuterOneWhenItEnds) {
    TestWorld tw;
    auto* r = GameObject::create("r")->addComponent<Runner>();
    r->startRoutine(r->outer());
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer begin", "inner begin"}));
    tw.advance(0.6);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
    r->log.clear();
    // Nothing here waits, so both routines finish inside startRoutine and no time has to be
    // advanced.
    r->startRoutine(r->outerOfImmediate());
    EXPECT_EQ(r->log, (std::vector<std::string>{"immediate", "after immediate"}));
}

TEST(RoutineTest, StoppedByHandleByStopAllAndByDeactivationOrDestruction) {
    TestWorld tw;
    auto* go = GameObject::create("r");
    auto* r = go->addComponent<Runner>();
    int a = 0, b = 0;
    auto ha = r->startRoutine(r->forever(&a));
    r->startRoutine(r->forever(&b));
    tw.frames(2);
    // One tick at the start plus two frames. Later b, left running through two more frames,
    // reaches 5 while a stays at 3.
    EXPECT_EQ(a, 3);
    r->stopRoutine(ha);
    tw.frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    r->stopAllRoutines();
    tw.frames(1);
    EXPECT_EQ(b, 5);

    int c = 0;
    r->startRoutine(r->forever(&c));
    // Off and on again with no frame between: the stop has to happen in setActive itself, since a
    // check made at the next frame would find the object active.
    go->setActive(false);
    go->setActive(true);
    tw.frames(2);
    EXPECT_EQ(c, 1) << "deactivation stops the routines for good";

    int d = 0;
    r->startRoutine(r->forever(&d));
    destroy(go);
    tw.frames(3);
    // One tick at the start and one in the frame that carries out the destruction.
    EXPECT_EQ(d, 2) << "runs until the end of the frame of destruction, then never again";
}

TEST(RoutineTest, StartingOnAnInactiveObjectIsAnErrorAndRunsNothing) {
    TestWorld tw;
    auto* go = GameObject::create("sleeper");
    auto* r = go->addComponent<Runner>();
    go->setActive(false);
    auto h = r->startRoutine(r->waits());
    EXPECT_TRUE(r->log.empty());
    // A refused start still returns a handle that can be queried.
    EXPECT_FALSE(h.isRunning());
    EXPECT_TRUE(tw.log().contains(LogLevel::Error,
                                  "Routine could not be started because the object 'sleeper' is inactive"));
}

TEST(RoutineTest, StoppingTheOuterRoutineStopsTheNestedOne) {
    TestWorld tw;
    auto* r = GameObject::create("r")->addComponent<Runner>();
    auto h = r->startRoutine(r->outer());
    r->stopRoutine(h);
    // Long enough for the inner 0.5 s wait to end, so "inner end" would show up if the nested
    // routine had survived.
    tw.advance(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer begin", "inner begin"}));
    EXPECT_EQ(tw.world().routines().activeCount(), 0u);
}

} // namespace

// The system's pauses (a full-screen ad, say) stop the clocks whatever the game writes meanwhile, nest,
// and give back the scale the game set last: the one before them, or a revive's 1 written under an ad.
TEST(TimeTest, SystemPausesNestAndGiveBackTheGamesLastScale) {
    TestWorld tw;
    tw.setTimeScale(0.5f);
    // The returned id names this one pause, so overlapping pauses can end in any order.
    const std::uint64_t ad = Time::beginPause();
    EXPECT_TRUE(Time::paused());
    EXPECT_EQ(Time::timeScale(), 0.f);
    const double before = Time::time();
    tw.advance(1);
    EXPECT_EQ(Time::time(), before) << "scaled time stands still";

    // Kept for later instead of applied: the scale reads 0 while a pause is held, and this 1, not
    // the earlier 0.5, comes back at the end.
    Time::setTimeScale(1); // the game resumes play under the ad
    EXPECT_EQ(Time::timeScale(), 0.f);
    const std::uint64_t focus = Time::beginPause();
    Time::endPause(ad);
    EXPECT_EQ(Time::timeScale(), 0.f) << "another pause is still held";
    Time::endPause(ad); // ending one twice changes nothing
    EXPECT_TRUE(Time::paused());
    Time::endPause(focus);
    EXPECT_FALSE(Time::paused());
    EXPECT_EQ(Time::timeScale(), 1.f);
    // No frame has run since the last pause ended, so both numbers are the same.
    EXPECT_EQ(Time::pauseEndedFrame(), Time::frameCount());

    // without a write of its own the game gets back what it had
    tw.setTimeScale(0);
    // The game's own scale of 0 must come back as 0; ending a pause does not mean setting the
    // scale to 1.
    Time::endPause(Time::beginPause());
    EXPECT_EQ(Time::timeScale(), 0.f);
    tw.advance(0.5);
    EXPECT_EQ(Time::timeScale(), 0.f);
}
