/*
 * Runs particle emitters in a test world and checks what they hold after a known amount of time:
 * how many particles were emitted, how many live, and where and how fast they move. Each test
 * creates its `TestWorld` before any object and moves time only through `frames` or `advance`, so
 * the results do not hang on the real clock. The first tests set up single emitters by hand
 * through one helper; the later ones spawn named presets, which may consist of several emitters.
 * Objects that may destroy themselves are watched through a `Ref`, which tests false once its
 * object is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// The object is put in place before the component is added, so nothing can be emitted from the
// origin first. Settings come by value, so a caller may change its own copy afterwards and use it
// for another emitter. The fixed default seed keeps runs repeatable.
ParticleSystem* emitter(ParticleSettings s, std::uint32_t seed = 42, glm::vec3 at = glm::vec3(0)) {
    GameObject* o = GameObject::create("Emitter");
    o->transform()->setPosition(at);
    return o->addComponent<ParticleSystem>(std::move(s), seed);
}

} // namespace

// A steady rate of 30 a second with lives of exactly 0.5 s: after a second, 15 are alive (the 30 emitted
// minus the 15 whose half-second is over), each no older than its life.
TEST(ParticleSystem, RateAndLifetimeGiveTheExpectedCountAfterNFrames) {
    TestWorld tw;
    ParticleSettings s;
    // Far longer than the second being simulated, so the emitter's end plays no part in the count.
    s.duration = 10;
    s.rate = 30;
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    ParticleSystem* ps = emitter(s);
    tw.frames(60, 1.0 / 60.0);
    EXPECT_EQ(ps->emittedCount(), 30u);
    // One either way is allowed because a particle whose half-second ends right at the last frame
    // may fall on either side through rounding.
    EXPECT_NEAR(int(ps->particles().size()), 15, 1);
    for (const Particle& p : ps->particles()) {
        EXPECT_LT(p.age, 0.5f);
        EXPECT_FLOAT_EQ(p.lifetime, 0.5f);
    }
}

TEST(ParticleSystem, BurstsComeAtTheirTimesAndOneShotsEnd) {
    TestWorld tw;
    ParticleSettings s;
    s.duration = 1;
    // Listed out of time order on purpose: the burst at 0 must still come first.
    s.bursts = {{0.5f, 20}, {0, 10}};
    s.lifetimeMin = 0.2f;
    s.lifetimeMax = 0.4f;
    ParticleSystem* ps = emitter(s);
    tw.frames(1, 0.1);
    EXPECT_EQ(ps->emittedCount(), 10u);
    // Six frames of 0.1 s make 0.6 s, a frame beyond the burst's time, so rounding in the summed
    // time cannot hide it. The first ten particles live 0.4 s at most and are gone by now, so the
    // loop below sees the second burst's.
    tw.frames(5, 0.1);
    EXPECT_EQ(ps->emittedCount(), 30u) << "the second burst at 0.5 s";
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.2f);
        EXPECT_LE(p.lifetime, 0.4f);
    }
    // At 1.6 s the one-second duration is over, and so are the last lives, which end by about 1 s.
    // Both have to be past before the emitter counts as no longer alive.
    tw.frames(10, 0.1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isAlive());
    EXPECT_EQ(ps->emittedCount(), 30u) << "a one-shot does not start again";
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    TestWorld tw;
    ParticleSettings s = *ParticlePresets::settings("sparks");
    ParticleSystem* a = emitter(s, 7);
    ParticleSystem* b = emitter(s, 7);
    ParticleSystem* c = emitter(s, 8);
    tw.frames(3);
    ASSERT_EQ(a->particles().size(), b->particles().size());
    ASSERT_FALSE(a->particles().empty());
    // Exact equality, since equal seeds must give the same draws in the same order; the third
    // emitter shows that the seed really matters.
    EXPECT_EQ(a->particles()[3].velocity, b->particles()[3].velocity);
    EXPECT_NE(a->particles()[3].velocity, c->particles()[3].velocity);
}

TEST(ParticleSystem, VelocitySpreadGravityAndDrag) {
    TestWorld tw;
    ParticleSettings s;
    s.bursts = {{0, 200}};
    s.lifetimeMin = s.lifetimeMax = 5;
    s.speedMin = s.speedMax = 10;
    s.direction = {1, 0, 0};
    s.spread = 20;
    s.maxParticles = 150;
    ParticleSystem* ps = emitter(s);
    tw.frames(1, 0.01);
    ASSERT_EQ(ps->particles().size(), 150u) << "no more than the most alive at once";
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 10, 1e-3f);
        // The spread is the angle from the direction to the edge of the cone, not its full width:
        // at 20 degrees the dot product may not fall below cos 20°, about 0.94.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)),
                  std::cos(glm::radians(20.f)) - 1e-4f);
    }
    // gravity alone: after 1 s a particle has gained 9.81 m/s downwards
    ParticleSettings g;
    g.bursts = {{0, 1}};
    g.lifetimeMin = g.lifetimeMax = 5;
    g.speedMin = g.speedMax = 0;
    g.gravity = {0, -9.81f, 0};
    ParticleSystem* falling = emitter(g);
    ParticleSettings d = g;
    // Gravity is cleared so that drag alone changes the speed. A drag proportional to speed leaves
    // about 10·e^-0.5 = 6.07 m/s after one second, under the 6.5 checked below.
    d.gravity = {};
    d.speedMin = d.speedMax = 10;
    d.drag = 0.5f;
    ParticleSystem* slowed = emitter(d);
    tw.frames(100, 0.01);
    // The tolerance covers one step of gravity, 9.81 × 0.01 = 0.098 m/s, so it does not matter
    // whether the first frame already accelerates the particle.
    EXPECT_NEAR(falling->particles()[0].velocity.y, -9.81f, 0.1f);
    EXPECT_LT(glm::length(slowed->particles()[0].velocity), 6.5f);
}

TEST(ParticleSystem, SizeAndColourOverLife) {
    TestWorld tw;
    ParticleSettings s;
    s.sizeStart = 1;
    s.sizeEnd = 3;
    s.colors = {{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 0}}};
    ParticleSystem* ps = emitter(s);
    // Both functions take the share of life gone by, from 0 to 1, so no frame has to run. Half way
    // from 1 to 3 is 2; a share of 0.25 lies midway between the colour stops at 0 and 0.5, which
    // mixes red and green equally.
    EXPECT_FLOAT_EQ(ps->sizeAt(0.5f), 2);
    EXPECT_EQ(ps->colorAt(0.25f), glm::vec4(0.5f, 0.5f, 0, 1));
    EXPECT_EQ(ps->colorAt(1), glm::vec4(0, 0, 1, 0));
}

// World-space particles stay behind when the emitter moves on; local ones travel with it.
TEST(ParticleSystem, WorldAndLocalSpace) {
    TestWorld tw;
    ParticleSettings s;
    s.bursts = {{0, 1}};
    s.lifetimeMin = s.lifetimeMax = 5;
    s.speedMin = s.speedMax = 0;
    ParticleSystem* world = emitter(s, 1, {5, 0, 0});
    s.space = ParticleSpace::Local;
    ParticleSystem* local = emitter(s, 1, {5, 0, 0});
    tw.frames(1);
    // Moved after the particles exist and with no further frame, so the batches must use the
    // emitter's present position for local particles and the stored one for world particles.
    world->transform()->setPosition({50, 0, 0});
    local->transform()->setPosition({50, 0, 0});
    GameObject* camObject = GameObject::create("Camera");
    camObject->transform()->setPosition({0, 0, -100});
    CameraPass pass;
    pass.camera = camObject->addComponent<Camera>();
    pass.view = pass.camera->viewMatrix();
    const auto batches = buildParticleBatches(pass);
    ASSERT_EQ(batches.size(), 2u);
    std::vector<float> xs = {batches[0].instances[0].centreSize.x, batches[1].instances[0].centreSize.x};
    // Sorted because the test does not count on the order in which the two batches come.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 5, 1e-4f);
    EXPECT_NEAR(xs[1], 50, 1e-4f);
}

TEST(ParticleSystem, StopStartAndDestroyWhenFinished) {
    TestWorld tw;
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    s.rate = 100;
    s.lifetimeMin = s.lifetimeMax = 0.2f;
    ParticleSystem* ps = emitter(s);
    Ref<GameObject> looping(ps->gameObject());
    tw.frames(30);
    ps->stop();
    const auto emitted = ps->emittedCount();
    // Half a second at 60 frames a second, well over the 0.2 s lives, so the last particles
    // emitted before the stop are gone too.
    tw.frames(30);
    EXPECT_EQ(ps->emittedCount(), emitted) << "a stopped emitter emits nothing";
    EXPECT_TRUE(ps->particles().empty()) << "its particles have lived out their lives";
    ps->play();
    tw.frames(6);
    EXPECT_GT(ps->emittedCount(), emitted);
    EXPECT_TRUE(looping) << "a looping emitter is never finished";

    Ref<GameObject> flash(ParticlePresets::spawn("muzzleFlash"));
    Ref<GameObject> boom(ParticlePresets::spawn("explosion", {0, 0, 10}));
    ASSERT_TRUE(flash && boom);
    tw.frames(2);
    EXPECT_TRUE(flash && boom);
    tw.advance(6);
    EXPECT_FALSE(flash) << "a finished one-shot destroys its object";
    EXPECT_FALSE(boom) << "and so does a finished effect of several emitters";
}

TEST(ParticlePresets, EveryNamedPresetPlaysAndAnUnknownOneIsAnError) {
    TestWorld tw;
    for (const std::string& name : ParticlePresets::names()) {
        SCOPED_TRACE(name);
        GameObject* o = ParticlePresets::spawn(name, {0, 1, 0});
        ASSERT_TRUE(o);
        EXPECT_EQ(o->name(), name);
        Ref<GameObject> effect(o);
        // Sums over the children because a preset can be several emitters, and counts what was
        // emitted rather than what is alive, so particles that have already died still count.
        auto emitted = [&] {
            std::uint64_t n = 0;
            for (ParticleSystem* p : effect->getComponentsInChildren<ParticleSystem>())
                n += p->emittedCount();
            return n;
        };
        tw.frames(1);                      // one-shots burst at once
        if (emitted() == 0) tw.frames(11); // looping ones build up at their rate
        ASSERT_TRUE(effect);
        EXPECT_GT(emitted(), 0u);
    }
    // Has to come before the unknown name is tried, since that logs an error itself.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
    EXPECT_FALSE(ParticlePresets::spawn("confetti"));
    EXPECT_TRUE(tw.log().contains(LogLevel::Error, "Particles: there is no effect named 'confetti'"));
}

// A tracer flies from the muzzle to where the shot ended: its streak (centred on its particle) never
// reaches behind the start or past the end, on long paths and on paths shorter than the streak, and it
// is gone once its head has come to the end.
TEST(ParticlePresets, ATracerFliesAlongItsPathAndStopsAtItsEnd) {
    TestWorld tw;
    struct Case {
        glm::vec3 from, to;
    };
    // The paths are 60, about 48, 9 and 1.5 m long: along an axis, slanting, and two short ones.
    for (const Case& c : {Case{{0, 1, 0}, {0, 1, 60}}, Case{{2, 1, 3}, {-40, 5, -20}},
                          Case{{0, 1, 0}, {0, 1, 9}}, Case{{0, 1, 0}, {1.5f, 1, 0}}}) {
        SCOPED_TRACE(glm::length(c.to - c.from));
        Ref<GameObject> tracer(ParticlePresets::spawnAlong("tracer", c.from, c.to));
        ASSERT_TRUE(tracer);
        auto* p = tracer->getComponent<ParticleSystem>();
        const float length = glm::length(c.to - c.from);
        const glm::vec3 dir = (c.to - c.from) / length;
        // Starting the head at -1 makes the check after the loop fail if the tracer was never
        // seen.
        float head = -1, step = 0; // where its head was last seen, how far it flies a frame
        int frames = 0;            // frames it was seen in
        for (int frame = 0; frame < 60 && tracer; ++frame) {
            tw.frames(1);
            // The object is tested before `p` is used, because the component goes with its object
            // and the pointer would dangle.
            if (!tracer || p->particles().empty()) continue;
            ++frames;
            const Particle& q = p->particles().front();
            // The cross product with a unit direction has the length of the particle's distance
            // from the line.
            EXPECT_LT(glm::length(glm::cross(q.position - c.from, dir)), 1e-3f) << "on the path";
            EXPECT_NEAR(glm::dot(glm::normalize(q.velocity), dir), 1.f, 1e-4f) << "flying along it";
            // The streak is as long as the speed times the stretch and is centred on the particle,
            // so it reaches half of that ahead and behind.
            const float half = glm::length(q.velocity) * p->settings().stretch * 0.5f;
            const float at = glm::dot(q.position - c.from, dir);
            EXPECT_GE(at - half, -1e-3f);
            EXPECT_LE(at + half, length + 0.06f) << "at most a few centimetres past the end";
            head = at + half;
            step = glm::length(q.velocity) / 60.f;
        }
        // The tracer disappears on reaching the end, so the last frame that showed it may leave
        // the head up to one frame's flight short.
        EXPECT_GE(head, length - step - 1e-3f) << "its head gets within a frame of the end";
        EXPECT_GE(frames, 3) << "it shows for a few frames, however short the path";
        EXPECT_FALSE(tracer) << "and then it is gone";
    }
    EXPECT_FALSE(ParticlePresets::spawnAlong("confetti", {0, 0, 0}, {0, 0, 1}));
}
