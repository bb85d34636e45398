/*
 * Runs small physics scenes and checks queries, contacts, triggers, forces and the link between
 * bodies and transforms. Static shapes come from box() and ball(); makeBody() turns one into a
 * moving body, and a ContactLog added to an object records what that object hears. Ray, line and
 * overlap queries can be asked right after a scene is built, while motion and contact reports need
 * the world to be stepped with advance(), frames() or frame(). Expected numbers follow from the
 * sizes and speeds in each scene, with tolerances for the error of stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// Remembers every contact and trigger entry its object hears.
class ContactLog : public Behaviour {
public:
    std::vector<Collision> collisions;
    std::vector<std::string> triggers; // names of the entering colliders' objects

protected:
    void onCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    void onTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject()->name()); }
};

// The size is the full edge length, centred on the position: a box at z = 5 with a depth of 1 has
// its near face at 4.5. With no Rigidbody added it is static.
GameObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size) {
    auto* go = GameObject::create(name);
    go->transform()->setPosition(pos);
    go->addComponent<BoxCollider>()->setSize(size);
    return go;
}

GameObject* ball(const std::string& name, glm::vec3 pos, float radius = 0.5f) {
    auto* go = GameObject::create(name);
    go->transform()->setPosition(pos);
    go->addComponent<SphereCollider>()->setRadius(radius);
    return go;
}

Rigidbody* makeBody(GameObject* go, bool gravity = true) {
    auto* rb = go->addComponent<Rigidbody>();
    rb->setUseGravity(gravity);
    return rb;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty world. box() and
// ball() are handed no world, so one has to exist before they are called.
class PhysicsTest : public ::testing::Test {
protected:
    TestWorld tw;
};

TEST_F(PhysicsTest, LineCastBlockedByAWallReportsTheWall) {
    auto* wall = box("wall", {0, 0, 5}, {10, 10, 1});
    wall->setLayer(8);
    box("behind", {0, 0, 10}, {10, 10, 1});

    auto hit = Physics::lineCast({0, 0, 0}, {0, 0, 20});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), wall);
    // The near face lies at 5 - 0.5 = 4.5, and since the line starts at 0 the distance is the
    // same. The normal points back towards the start, against +z.
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
    EXPECT_EQ(hit->transform(), wall->transform());

    // a mask without the wall's layer sees through it
    auto past = Physics::lineCast({0, 0, 0}, {0, 0, 20}, kAllLayers & ~(1u << 8));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->collider->gameObject()->name(), "behind");
    // a line that ends before the wall hits nothing
    EXPECT_FALSE(Physics::lineCast({0, 0, 0}, {0, 0, 4}));
}

TEST_F(PhysicsTest, RayCastStopsAtItsMaximumDistance) {
    box("wall", {0, 0, 5}, {10, 10, 1});
    // The direction is 2 long, yet distances count in world units: 4 falls short of the face at
    // 4.5, whereas scaling by the direction would reach 8 and hit. For the same reason the
    // distance below is 4.5 and not 2.25.
    EXPECT_FALSE(Physics::rayCast({0, 0, 0}, {0, 0, 2}, 4.f));
    auto hit = Physics::rayCast({0, 0, 0}, {0, 0, 2}, 6.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Physics::rayCast({0, 0, 0}, {0, 0, 1})) << "an endless ray";
    EXPECT_EQ(Physics::rayCastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
}

TEST_F(PhysicsTest, QueriesIgnoreTriggersUnlessAsked) {
    // The zone's near face at 2.5 comes before the wall's at 4.5, so a query that counts triggers
    // has to report the zone first.
    box("zone", {0, 0, 3}, {4, 4, 1})->getComponent<Collider>()->setIsTrigger(true);
    box("wall", {0, 0, 5}, {10, 10, 1});
    EXPECT_EQ(Physics::lineCast({0, 0, 0}, {0, 0, 20})->collider->gameObject()->name(), "wall");
    EXPECT_EQ(Physics::lineCast({0, 0, 0}, {0, 0, 20}, kAllLayers, QueryTriggers::Collide)
                  ->collider->gameObject()
                  ->name(),
              "zone");
}

TEST_F(PhysicsTest, SphereOverlapFindsCollidersWithinItsRadiusOnly) {
    struct Case {
        float distance;
        bool found;
    };
    // With a ball radius of 0.5 and a query radius of 20, a ball is touched up to a centre
    // distance of 20.5: the one at 20.6 has its nearest point at 20.1 and stays out.
    const Case cases[] = {{15, true}, {25, false}, {19.4f, true}, {20.6f, false}};
    std::vector<GameObject*> objects;
    for (const auto& c : cases)
        objects.push_back(ball("at " + std::to_string(c.distance), {c.distance, 0, 0}, 0.5f));
    // a body counts as well as a static collider
    auto* moving = ball("body", {0, 0, 15});
    makeBody(moving, false);

    auto found = Physics::overlapSphere({0, 0, 0}, 20);
    auto contains = [&](GameObject* go) {
        for (auto* c : found)
            if (c->gameObject() == go) return true;
        return false;
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(contains(objects[i]), cases[i].found) << "collider at " << cases[i].distance;
    EXPECT_TRUE(contains(moving));
}

TEST_F(PhysicsTest, ContactReportsTheOtherObjectsTagAndTheRelativeSpeed) {
    auto* ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->setTag("Ground");
    auto* groundLog = ground->addComponent<ContactLog>();
    // The ball's underside starts at 5 and the ground's top is at 0, which gives the 5 m fall. It
    // lands after about 1 s, so the rest of the 2 s would show up repeated reports.
    auto* b = ball("ball", {0, 5.5f, 0});
    b->setTag("Ball");
    makeBody(b);
    auto* log = b->addComponent<ContactLog>();

    tw.advance(2.0);
    ASSERT_EQ(log->collisions.size(), 1u) << "one report for the contact, however long it lasts";
    const Collision& c = log->collisions.front();
    EXPECT_EQ(c.tag(), "Ground");
    EXPECT_EQ(c.gameObject.get(), ground);
    EXPECT_FALSE(c.rigidbody);
    // fallen 5 m: about sqrt(2 g h) = 9.9 m/s
    EXPECT_NEAR(glm::length(c.relativeVelocity), std::sqrt(2 * 9.81f * 5.f), 0.5f);
    EXPECT_GT(c.relativeVelocity.y, 0) << "the ground comes up at the ball";
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.point().y, 0.f, 0.1f);
    EXPECT_NEAR(c.contacts.front().normal.y, 1.f, 1e-2f);

    ASSERT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_EQ(groundLog->collisions.front().tag(), "Ball");
    EXPECT_NEAR(glm::length(groundLog->collisions.front().relativeVelocity), glm::length(c.relativeVelocity),
                1e-4f);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.05f) << "the ball rests on the ground";
}

TEST_F(PhysicsTest, TriggerEntryIsReportedOncePerEnteringCollider) {
    auto* zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone->getComponent<Collider>()->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactLog>();

    // a body of two colliders (its own and a child's) and a single ball, both gliding through
    auto* car = ball("car", {-10, 0, 0});
    auto* part = ball("carRoof", {-10, 1, 0}, 0.3f);
    part->transform()->setParent(car->transform());
    // At 10 m/s for 1.5 s the car goes from x = -10 to 5, beyond the zone's edge at 2. The ball
    // covers 9.75 and ends at z = -0.25, still inside.
    makeBody(car, false)->setVelocity({10, 0, 0});
    auto* carLog = car->addComponent<ContactLog>();
    auto* b = ball("ball", {0, 0, -10});
    makeBody(b, false)->setVelocity({0, 0, 6.5f});
    // a static collider in the zone is no entry (nothing moves)
    ball("post", {1, 0, 1}, 0.2f);

    tw.advance(1.5); // the car is through, the ball is inside
    std::vector<std::string> names = zoneLog->triggers;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ball", "car", "carRoof"}));
    // The log sits on the car alone but hears both entries, as the roof's collider belongs to the
    // car's body.
    EXPECT_EQ(carLog->triggers, (std::vector<std::string>{"zone", "zone"}))
        << "each entering collider hears it";
    EXPECT_TRUE(zoneLog->collisions.empty());
    EXPECT_TRUE(carLog->collisions.empty()) << "a trigger does not block";
    EXPECT_GT(car->transform()->position().x, 4.f);
}

TEST_F(PhysicsTest, LeavingAndComingBackIsANewEntry) {
    auto* zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone->getComponent<Collider>()->setIsTrigger(true);
    auto* log = zone->addComponent<ContactLog>();
    auto* b = ball("ball", {0, 0, 0}, 0.2f);
    auto* rb = makeBody(b, false);
    // Kinematic, so the ball goes where its transform is set and no push or velocity moves it. It
    // starts inside the zone, and that counts as the first entry.
    rb->setIsKinematic(true);
    tw.frames(5);
    EXPECT_EQ(log->triggers.size(), 1u);
    b->transform()->setPosition({5, 0, 0});
    // Stepping between the two moves lets the exit be noticed; without it the ball would go from
    // one place inside to another and no second entry would come.
    tw.frames(5);
    b->transform()->setPosition({0.2f, 0, 0});
    tw.frames(5);
    EXPECT_EQ(log->triggers.size(), 2u);
}

TEST_F(PhysicsTest, ExplosionPushesABodyAwayAndUp) {
    auto* near = ball("near", {2, 0, 0});
    auto* nearBody = makeBody(near, false);
    auto* far = ball("far", {6, 0, 0});
    auto* farBody = makeBody(far, false);
    auto* outside = ball("outside", {0, 0, 12});
    auto* outsideBody = makeBody(outside, false);
    // An impulse alters the velocity at once, so the checks follow without a step. The outside
    // ball's nearest point is 11.5 from the centre, beyond the radius of 10.
    for (auto* rb : {nearBody, farBody, outsideBody})
        rb->addExplosionForce(50, {0, 0, 0}, 10, 1, ForceMode::Impulse);

    EXPECT_GT(nearBody->velocity().x, 0);
    EXPECT_GT(nearBody->velocity().y, 0) << "the upwards modifier lifts";
    EXPECT_GT(glm::length(nearBody->velocity()), glm::length(farBody->velocity())) << "the push falls off";
    EXPECT_EQ(outsideBody->velocity(), glm::vec3(0.f)) << "beyond the radius nothing happens";

    tw.advance(0.5);
    EXPECT_GT(near->transform()->position().x, 2.5f);
    EXPECT_GT(near->transform()->position().y, 0.1f);
}

TEST_F(PhysicsTest, ForceModesScaleWithMassAsExpected) {
    auto* a = makeBody(ball("a", {0, 0, 0}), false);
    auto* b = makeBody(ball("b", {5, 0, 0}), false);
    b->setMass(4);
    // An impulse is divided by the mass: 8 / 1 = 8 for the default mass against 8 / 4 = 2.
    // VelocityChange leaves the mass out: 2 + 1 = 3, where dividing would give 2.25.
    a->addForce({8, 0, 0}, ForceMode::Impulse);
    b->addForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(a->velocity().x, 8.f, 1e-4f);
    EXPECT_NEAR(b->velocity().x, 2.f, 1e-4f);
    b->addForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(b->velocity().x, 3.f, 1e-4f);
    // a steady force over one second gives F t / m
    auto* c = makeBody(ball("c", {0, 0, 10}), false);
    c->setMass(2);
    for (int i = 0; i < 50; ++i) {
        // Added anew before each step, because a force acts for one step only. 50 steps of 0.02 s
        // make 1 s, so 4 · 1 / 2 = 2 m/s.
        c->addForce({4, 0, 0});
        tw.world().frame(0.02);
    }
    EXPECT_NEAR(c->velocity().x, 2.f, 0.05f);
}

// Drag takes a share of the speed every second (e^-drag), angular drag the same of the spin; bodies
// without either keep going, and gravity can be switched back on.
TEST_F(PhysicsTest, DragAndAngularDragSlowABodyOverTime) {
    struct Case {
        float drag, angularDrag;
    };
    const Case cases[] = {{0, 0}, {1, 0.5f}, {2.5f, 2}};
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto* rb = makeBody(ball("b" + std::to_string(i), {0, 0, float(i) * 10}), false);
        rb->setDrag(cases[i].drag);
        rb->setAngularDrag(cases[i].angularDrag);
        rb->setVelocity({6, 0, 0});
        rb->setAngularVelocity({0, 3, 0});
        EXPECT_NEAR(rb->angularVelocity().y, 3.f, 1e-5f);
        bodies.push_back(rb);
    }
    for (int i = 0; i < 50; ++i)
        tw.world().frame(0.02);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // After 50 steps of 0.02 s one second has passed: drag 1 leaves 6 · e^-1 = 2.21 m/s, and
        // angular drag 0.5 leaves 3 · e^-0.5 = 1.82 rad/s.
        EXPECT_NEAR(bodies[i]->velocity().x, 6 * std::exp(-cases[i].drag), 0.05f) << "drag " << cases[i].drag;
        EXPECT_NEAR(bodies[i]->angularVelocity().y, 3 * std::exp(-cases[i].angularDrag), 0.05f)
            << "angular drag " << cases[i].angularDrag;
    }
    // the spin turns the object: 3 rad in a second without angular drag
    const glm::vec3 f = bodies[0]->transform()->forward();
    // atan2 gives an angle between -π and π, so remainder brings the expected one into the same
    // range; 3 is already within it. The absolute values leave the sense of the turn out of the
    // check.
    EXPECT_NEAR(std::abs(std::atan2(f.x, f.z)), std::abs(std::remainder(3.f, glm::two_pi<float>())), 0.05f);

    bodies[0]->setUseGravity(true);
    tw.advance(0.5);
    EXPECT_LT(bodies[0]->velocity().y, -4.f);
    EXPECT_NEAR(bodies[1]->velocity().y, 0.f, 1e-4f) << "the others still float";
}

TEST_F(PhysicsTest, DynamicBodyDrivesItsTransformAndTeleportsWithIt) {
    auto* go = ball("b", {0, 10, 0});
    auto* rb = makeBody(go);
    tw.advance(0.5);
    const float y = go->transform()->position().y;
    EXPECT_LT(y, 9.f);
    EXPECT_LT(rb->velocity().y, -4.f);
    // moving the object by hand moves the body, velocity kept
    go->transform()->setPosition({100, 50, 0});
    const glm::vec3 v = rb->velocity();
    tw.world().frame(0.02); // one step takes the move in
    EXPECT_NEAR(go->transform()->position().x, 100.f, 1e-3f);
    EXPECT_GT(go->transform()->position().y, 49.f);
    // One more step of gravity can only make the fall faster. Had the move reset the velocity to
    // zero, the value would lie above v.y.
    EXPECT_LE(rb->velocity().y, v.y);
    auto hit = Physics::lineCast({100, 60, 0}, {100, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), go);
}

TEST_F(PhysicsTest, MovingAStaticColliderMovesItsShape) {
    auto* door = box("door", {0, 0, 5}, {4, 4, 0.5f});
    door->transform()->setPosition({10, 0, 5});
    Physics::syncTransforms(); // at once, without waiting for a step
    EXPECT_FALSE(Physics::lineCast({0, 0, 0}, {0, 0, 10}));
    ASSERT_TRUE(Physics::lineCast({10, 0, 0}, {10, 0, 10}));
    // Three times the width of 4 spans x from 4 to 16, so a line at 15 hits only the rebuilt
    // shape; before, it ended at 12.
    door->transform()->setLocalScale({3, 1, 1}); // a new size rebuilds the shape
    tw.world().frame(0.02);
    EXPECT_TRUE(Physics::lineCast({15, 0, 0}, {15, 0, 10}));
}

TEST_F(PhysicsTest, ColliderParentedUnderABodyMovesWithIt) {
    auto* body = ball("body", {0, 5, 0});
    auto* rb = makeBody(body, false);
    auto* shield = box("shield", {3, 5, 0}, {1, 1, 1});
    tw.world().frame(0.02);
    EXPECT_EQ(shield->getComponent<Collider>()->attachedRigidbody(), nullptr);
    shield->transform()->setParent(body->transform());
    tw.world().frame(0.02);
    EXPECT_EQ(shield->getComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(rb->colliders().size(), 2u);
    rb->setVelocity({0, 0, 10});
    tw.advance(0.5);
    // The line drops at x = 3, clear of the body's own ball, and at the body's present z, so it
    // meets the shield only if that has travelled along.
    auto hit =
        Physics::lineCast({3, 10, body->transform()->position().z}, {3, 0, body->transform()->position().z});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), shield);
}

TEST_F(PhysicsTest, MeshColliderIsASolidSurface) {
    auto* ground = GameObject::create("ground");
    ground->transform()->setPosition({0, 1, 0});
    // a 20 x 20 quad facing up, as two triangles
    ground->addComponent<MeshCollider>()->setMesh({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}},
                                                  {0, 1, 2, 0, 2, 3});
    auto hit = Physics::rayCast({2, 5, 3}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.f, 1e-3f);
    EXPECT_NEAR(std::abs(hit->normal.y), 1.f, 1e-3f);
    // a ball rests on it, and a mesh on a body collides as its hull
    auto* b = ball("ball", {0, 4, 0});
    makeBody(b);
    auto* rock = GameObject::create("rock");
    rock->transform()->setPosition({4, 4, 0});
    rock->addComponent<MeshCollider>()->setMesh(
        {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, 0}},
        {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
    makeBody(rock);
    tw.advance(2.0);
    EXPECT_NEAR(b->transform()->position().y, 1.5f, 0.05f);
    EXPECT_GT(rock->transform()->position().y, 1.1f)
        << "the rock lies on the surface, on one face or another";
    EXPECT_LT(rock->transform()->position().y, 1.55f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    box("ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* pusher = box("pusher", {-3, 1, 0}, {1, 2, 4});
    auto* kin = makeBody(pusher);
    kin->setIsKinematic(true);
    auto* crate = box("crate", {0, 0.5f, 0}, {1, 1, 1});
    makeBody(crate);
    tw.advance(0.5);
    EXPECT_NEAR(pusher->transform()->position().y, 1.f, 1e-4f) << "gravity does not pull a kinematic body";
    // 60 moves of 0.1 take the pusher from x = -3 to 3, with a step after each so that it meets
    // the crate on the way. Its front face ends at 3.5, which puts a pushed crate's centre near 4.
    for (int i = 0; i < 60; ++i) {
        pusher->transform()->translate({0.1f, 0, 0}, Space::World);
        tw.frames(1);
    }
    EXPECT_NEAR(kin->position().x, 3.f, 1e-3f);
    EXPECT_GT(crate->transform()->position().x, 3.4f) << "the crate was pushed along";
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
    box("ground", {0, -0.5f, 0}, {20, 1, 20})->setLayer(3);
    auto* ghost = ball("ghost", {0, 2, 0});
    ghost->setLayer(4);
    makeBody(ghost);
    auto* solid = ball("solid", {3, 2, 0});
    makeBody(solid);
    // Set as (3, 4) and read back as (4, 3): the pair has no order. The solid ball keeps its
    // default layer and still lands.
    Physics::ignoreLayerCollision(3, 4);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(4, 3));
    tw.advance(1.5);
    EXPECT_LT(ghost->transform()->position().y, -1.f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, SameInputsGiveTheSameResults) {
    auto run = [] {
        TestWorld w;
        box("ground", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<GameObject*> crates;
        // Each crate starts 0.05 above the one below, shifted and turned a little further, which
        // gives an uneven pile with plenty of contacts, where a small difference between runs
        // would grow.
        for (int i = 0; i < 6; ++i) {
            auto* c = box("crate", {0.1f * i, 1.f + 1.05f * i, 0.07f * i}, {1, 1, 1});
            c->transform()->setEulerAngles({0, 10.f * i, 0});
            makeBody(c);
            crates.push_back(c);
        }
        crates.back()->getComponent<Rigidbody>()->addExplosionForce(30, {0, 3, -2}, 10, 0.5f,
                                                                    ForceMode::Impulse);
        w.advance(3.0);
        std::vector<float> out;
        for (auto* c : crates) {
            const glm::vec3 p = c->transform()->position();
            const glm::quat q = c->transform()->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return out;
    };
    // run() sets up a world of its own, so the fixture's is ended first.
    tw.end();
    const auto first = run();
    const auto second = run();
    // Floats are compared exactly: equal inputs have to give equal results, not just close ones.
    EXPECT_EQ(first, second);
}

TEST_F(PhysicsTest, DestroyedAndDisabledCollidersLeaveTheSimulation) {
    auto* wall = box("wall", {0, 0, 5}, {10, 10, 1});
    auto* b = ball("ball", {0, 0, 0});
    makeBody(b, false)->setVelocity({0, 0, 10});
    tw.frames(10);
    destroy(wall);
    tw.frames(1);
    // The ray may still meet the ball, so the hits are checked by name instead of expecting none.
    for (auto& h : Physics::rayCastAll({0, 0, -20}, {0, 0, 1}, 40.f))
        EXPECT_NE(h.collider->gameObject()->name(), "wall");
    b->getComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(Physics::lineCast({0, 10, 0}, {0, -10, 0}));
    tw.frames(30);
    EXPECT_GT(b->transform()->position().z, 5.f) << "a body without colliders still moves";
    b->getComponent<Collider>()->setEnabled(true);
    destroy(b);
    tw.frames(2);
    EXPECT_FALSE(Physics::lineCast({0, 10, 0}, {0, -10, 0}));
}

} // namespace
