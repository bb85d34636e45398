#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

std::vector<std::string>* g_seen = nullptr;

// Writes down every hook it gets, in the order it gets them.
class Probe : public Behaviour {
protected:
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onCollisionEnter(const Collision&) override { note("collision"); }

private:
    void note(const char* what) {
        if (g_seen) g_seen->push_back(what);
    }
};

void spawnProbe() {
    GameObject::create("probe")->addComponent<Probe>();
}

// The moment a spawner creates its probe.
enum class Phase { Awake, Start, Fixed, Update, Late, DelayedCall, Routine, Collision };

// Creates one probe from the phase it is told, once.
class Spawner : public Behaviour {
public:
    explicit Spawner(Phase p) : phase_(p) {}

protected:
    void awake() override {
        if (phase_ == Phase::Awake) spawnOnce();
        if (phase_ == Phase::DelayedCall) invoke("Spawn", 0, [this] { spawnOnce(); });
    }
    void start() override {
        if (phase_ == Phase::Start) spawnOnce();
        if (phase_ == Phase::Routine) startRoutine(spawnAfterAFrame());
    }
    void fixedUpdate() override {
        if (phase_ == Phase::Fixed) spawnOnce();
    }
    void update() override {
        if (phase_ == Phase::Update) spawnOnce();
    }
    void lateUpdate() override {
        if (phase_ == Phase::Late) spawnOnce();
    }
    void onCollisionEnter(const Collision&) override {
        if (phase_ == Phase::Collision) spawnOnce();
    }

private:
    Routine spawnAfterAFrame() {
        co_await nextFrame();
        spawnOnce();
    }
    void spawnOnce() {
        if (done_) return;
        done_ = true;
        spawnProbe();
    }
    Phase phase_;
    bool done_ = false;
};

struct FrameOrderCase {
    const char* name;
    Phase phase;
    int framesUntilCreated;              // frames of two fixed steps run before the probe exists
    std::vector<std::string> firstHooks; // what the probe sees in its first two frames
};

class FrameOrderTest : public ::testing::TestWithParam<FrameOrderCase> {
protected:
    void SetUp() override { g_seen = &seen; }
    void TearDown() override { g_seen = nullptr; }
    std::vector<std::string> seen;
};

TEST_P(FrameOrderTest, NewBehaviourStartsBeforeAnyOtherHookAndJoinsTheNextPhase) {
    const FrameOrderCase& c = GetParam();
    TestWorld tw;
    const double twoFixedSteps = 2 * Time::fixedDeltaTime();
    auto* spawner = GameObject::create("spawner");
    if (c.phase == Phase::Collision) {
        // a falling ball already touching the ground reports the contact in the first fixed step
        auto* ground = GameObject::create("ground");
        ground->addComponent<BoxCollider>()->setSize({10, 1, 10});
        spawner->transform()->setPosition({0, 0.9f, 0});
        spawner->addComponent<SphereCollider>()->setRadius(0.5f);
        spawner->addComponent<Rigidbody>();
    }
    spawner->addComponent<Spawner>(c.phase);
    for (int i = 0; i < c.framesUntilCreated; ++i) {
        tw.frames(1, twoFixedSteps);
        ASSERT_TRUE(seen.empty()) << "the probe exists only after frame " << c.framesUntilCreated;
    }
    tw.frames(2, twoFixedSteps);
    EXPECT_EQ(seen, c.firstHooks);
}

const std::vector<std::string> kAfterStart2Frames = {"start", "fixed", "fixed",  "update", "late",
                                                     "fixed", "fixed", "update", "late"};

INSTANTIATE_TEST_SUITE_P(
    EveryPhase, FrameOrderTest,
    ::testing::Values(
        FrameOrderCase{"Awake", Phase::Awake, 0, kAfterStart2Frames},
        FrameOrderCase{"Start", Phase::Start, 0, kAfterStart2Frames},
        // made in the first of two fixed steps: started before the second
        FrameOrderCase{"Fixed",
                       Phase::Fixed,
                       0,
                       {"start", "fixed", "update", "late", "fixed", "fixed", "update", "late"}},
        // a contact of the first fixed step: started before the second
        FrameOrderCase{"Collision",
                       Phase::Collision,
                       0,
                       {"start", "fixed", "update", "late", "fixed", "fixed", "update", "late"}},
        // made in update, a delayed call or a routine: started before the late update of the same frame
        FrameOrderCase{"Update", Phase::Update, 0, {"start", "late", "fixed", "fixed", "update", "late"}},
        FrameOrderCase{
            "DelayedCall", Phase::DelayedCall, 0, {"start", "late", "fixed", "fixed", "update", "late"}},
        FrameOrderCase{"Routine", Phase::Routine, 1, {"start", "late", "fixed", "fixed", "update", "late"}},
        // made in late update: started at the beginning of the next frame
        FrameOrderCase{"Late", Phase::Late, 0, {"start", "fixed", "fixed", "update", "late"}}),
    [](const ::testing::TestParamInfo<FrameOrderCase>& info) { return std::string(info.param.name); });

TEST(FrameOrderTest, BehaviourMadeInsideStartOfAnotherNewOneStartsInTheSamePass) {
    std::vector<std::string> seen;
    g_seen = &seen;
    TestWorld tw;
    // a chain: each start makes the next one; all must have started before the first update
    struct Chain : Behaviour {
        int left;
        explicit Chain(int n) : left(n) {}
        void start() override {
            if (g_seen) g_seen->push_back("start " + std::to_string(left));
            if (left > 0) GameObject::create("link")->addComponent<Chain>(left - 1);
        }
        void update() override {
            if (g_seen) g_seen->push_back("update " + std::to_string(left));
        }
    };
    GameObject::create("link")->addComponent<Chain>(2);
    tw.frames(1);
    g_seen = nullptr;
    EXPECT_EQ(seen, (std::vector<std::string>{"start 2", "start 1", "start 0", "update 2", "update 1",
                                              "update 0"}));
}

} // namespace
