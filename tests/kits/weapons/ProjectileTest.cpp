/*
 * Fires one shell at a thin wall and follows its damage to the objects it affects. The launcher
 * builds the shell from a prefab whose factory sets damage and blast radius, and recorders on the
 * wall and on a nearby crate collect the TakeDamage amounts they receive.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "kits/weapons/Projectile.h"
#include "kits/weapons/WeaponLauncher.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;

namespace {
// Keeps every amount in order of arrival, so comparing with {40} also fails if the blast damages
// the target a second time.
class Hits : public Behaviour {
public:
    std::vector<int> got;

protected:
    void awake() override {
        answerInt("TakeDamage", [this](int v) { got.push_back(v); });
    }
};
} // namespace

TEST(ProjectileTest, ALaunchedProjectileFliesHitsAndItsTakeDamageReachesTheTarget) {
    engine::testing::TestWorld tw;
    auto* target =
        kits_test::staticBox("target", {0, 1, 30}, {2, 2, 0.2f}); // thin: a fast shot must not pass
    auto* hits = target->addComponent<Hits>();
    auto* crate = GameObject::create("crate");
    crate->transform()->setPosition({1.8f, 1, 29});
    crate->addComponent<BoxCollider>();
    auto* crateBody = crate->addComponent<Rigidbody>();
    // Without gravity the crate hangs still, so the speed measured later comes from the blast and
    // not from falling.
    crateBody->setUseGravity(false);
    auto* crateHits = crate->addComponent<Hits>();

    auto* gun = GameObject::create("launcher");
    gun->transform()->setPosition({0, 1, 0});
    gun->addComponent<BoxCollider>(); // the shooter's own collider is not hit
    auto* launcher = gun->addComponent<kits::weapons::WeaponLauncher>();
    Prefab shell("shell", [] {
        auto* go = GameObject::create("shell");
        auto* p = go->addComponent<kits::weapons::Projectile>();
        p->damage = 40;
        p->explosionRadius = 3.f;
        return go;
    });
    launcher->slots.push_back({shell, {}, 2.f, 120.f});
    tw.frames(1);
    ASSERT_NE(launcher->launchWeapon(0), nullptr);
    EXPECT_EQ(launcher->launchWeapon(0), nullptr) << "rate of fire: not ready again yet";
    // The wall's near face is 29.9 away, so the shell must average about 60 per second to arrive
    // in time.
    tw.advance(0.5);
    EXPECT_EQ(hits->got, std::vector<int>{40}) << "the object hit";
    EXPECT_EQ(crateHits->got, std::vector<int>{20}) << "the blast reaches the crate beside it";
    EXPECT_GT(glm::length(crateBody->velocity()), 0.5f) << "and pushes it";
    EXPECT_EQ(GameObject::find("shell"), nullptr) << "the projectile is gone";
}
