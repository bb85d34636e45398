/*
 * Runs combat and effect components in a simulated world and checks what they leave behind:
 * spawned objects, tinted icons, spent stamina, emitted particles, damaged targets. The robot
 * tests share a fixture that wires limbs, weapons and icons to one effects component, while the
 * others build a small world of their own. A test sets controls or calls a method, advances time
 * so that components update, and then looks at the result. Prefabs are replaced by empty named
 * objects, so a spawn can be counted by its name.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "game/gameplay/CharacterCustomEffects.h"
#include "game/gameplay/CursorLockHide.h"
#include "game/gameplay/CustomBulletScript.h"
#include "game/gameplay/EventManager.h"
#include "game/gameplay/FlyPlayerShooter.h"
#include "game/gameplay/MovementCamera.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/SelfDestruct.h"
#include "game/gameplay/SprintTrail.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"
#include "kits/weapons/WeaponLauncher.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using game::CharacterCustomEffects;
using game::ParticleAnimationType;

namespace {

// Visits the world's objects one by one; returning true from the callback keeps the walk going
// after a match, so duplicates are counted too.
int countNamed(const std::string& name) {
    int n = 0;
    World::get().forEachObject([&](GameObject* o) {
        if (o->name() == name) ++n;
        return true;
    });
    return n;
}

// Counts "TakeDamage" messages and their values.
class Hits : public Behaviour {
public:
    // One entry per message in order of arrival, so a test can check the number of hits as well as
    // their damage. Empty means never hit.
    std::vector<int> got;

protected:
    void awake() override {
        // Registered in awake, so a target answers as soon as it is added; the power-up test
        // strikes without running a frame first.
        answerInt("TakeDamage", [this](int v) { got.push_back(v); });
    }
};

// The factory captures the name by value because it runs later, when the caller's string may be
// gone.
Prefab marker(const std::string& name) {
    return Prefab(name, [name] { return GameObject::create(name); });
}

// A robot with four limbs, a weapon mount in the right arm, effects and a set of three weapons.
struct EffectsTest : ::testing::Test {
    engine::testing::TestWorld tw;
    GameObject* robot = nullptr;
    CharacterCustomEffects* fx = nullptr;
    game::RobotCharacterController* controller = nullptr;
    std::vector<GameObject*> weapons;
    std::vector<ui::Image*> icons;
    // Needs robot to be set, so it can be called only once SetUp has created it.
    Transform* limb(const char* name) {
        auto* o = GameObject::create(name);
        o->transform()->setParent(robot->transform(), false);
        return o->transform();
    }
    void SetUp() override {
        kits_test::ground();
        robot = GameObject::create("Robot");
        controller = robot->addComponent<game::RobotCharacterController>();
        robot->addComponent<kits::shooter::ShooterManager>();
        fx = robot->addComponent<CharacterCustomEffects>();
        Transform* la = limb("leftArm");
        Transform* ra = limb("rightArm");
        Transform* ll = limb("leftLeg");
        Transform* rl = limb("rightLeg");
        auto* mount = GameObject::create("equip");
        mount->transform()->setParent(ra, false);
        fx->leftArms = {la};
        fx->rightArms = {ra};
        fx->leftLegs = {ll};
        fx->rightLegs = {rl};
        fx->equippoints = {mount->transform()};
        auto* trail = GameObject::create("trail");
        // Starts hidden, so an active trail means that sprinting switched it on.
        trail->setActive(false);
        fx->sprintParticles = {trail};
        fx->leftArmParticle = marker("la fx");
        fx->rightArmParticle = marker("ra fx");
        fx->leftLegParticle = marker("ll fx");
        fx->rightLegParticle = marker("rl fx");
        fx->powerupParticle = marker("powerup fx");
        game::CustomInventary set;
        for (int i = 0; i < 3; ++i) {
            auto* w = GameObject::create("weapon " + std::to_string(i));
            w->addComponent<kits::shooter::ShooterWeapon>();
            // Starts inactive, so an active weapon is one that has been equipped.
            w->setActive(false);
            weapons.push_back(w);
            set.weapons.push_back(w);
            auto* icon = GameObject::create("icon " + std::to_string(i))->addComponent<ui::Image>();
            icons.push_back(icon);
            fx->selector.push_back(icon);
        }
        // The weapons are only in the set at index 1, behind an empty one, so any weapon being
        // equipped shows that the second set is in use.
        fx->customInventary = {game::CustomInventary{}, set};
        // Gives the components their start-up frames; by the end of them weapon 0 is equipped,
        // which the inventory test relies on.
        tw.frames(3);
    }
};

// These must equal the tints the effects component gives to selected and unselected icons, since
// the test compares against them.
const ui::Color kGreen{0.2f, 0.9f, 0.3f, 1};
const ui::Color kWhite{1, 1, 1, 1};

} // namespace

TEST_F(EffectsTest, EveryMeleeHitSpawnsFourLimbEffectsOnTheLimbs) {
    controller->controls.meleeWeak = true;
    // Two frames run but the press counts as one hit: one effect per limb, four in total.
    tw.frames(2);
    EXPECT_EQ(fx->leftArms[0]->childCount(), 1);
    EXPECT_EQ(fx->rightLegs[0]->childCount(), 1);
    EXPECT_EQ(fx->leftArms[0]->getChild(0)->gameObject()->name(), "la fx");
    EXPECT_EQ(countNamed("la fx") + countNamed("ra fx") + countNamed("ll fx") + countNamed("rl fx"), 4);
    // The first four effects are still there after this second, so the strong hit brings the total
    // to 4 + 4 = 8.
    tw.advance(1.0);
    controller->controls.meleeStrong = true;
    tw.frames(2);
    EXPECT_EQ(countNamed("la fx") + countNamed("ra fx") + countNamed("ll fx") + countNamed("rl fx"), 8);
    // types other than allMelee do nothing
    fx->runParticleAnimation(ParticleAnimationType::leftArm, 2);
    // Still one from the weak hit and one from the strong hit; the direct call added none.
    EXPECT_EQ(countNamed("la fx"), 2);
}

TEST_F(EffectsTest, SprintPutsTheTrailTenUnitsAheadAndShowsItOnlyWhileSprinting) {
    controller->controls.move = {0, 1};
    controller->controls.sprint = true;
    tw.frames(5);
    GameObject* trail = fx->sprintParticles[0].get();
    EXPECT_TRUE(trail->activeSelf());
    // Ten units along the facing direction: a robot at the origin facing +z gives (0, 0, 10). The
    // half unit of tolerance leaves room for movement between placing the trail and this check.
    const glm::vec3 ahead = robot->transform()->position() + 10.f * robot->transform()->forward();
    EXPECT_NEAR(glm::length(trail->transform()->position() - ahead), 0.f, 0.5f);
    controller->controls.sprint = false;
    tw.frames(3);
    EXPECT_FALSE(trail->activeSelf());
}

TEST_F(EffectsTest, TheSprintTrailStreaksBehindTheFeetWhileSprintingAndFadesWhenItEnds) {
    // The feet must exist before the trail is created, because its emitters are attached to them
    // there. The first letter picks the side: x is -0.1 for leftFoot and 0.1 for rightFoot.
    for (const char* name : {"leftFoot", "rightFoot"}) {
        Transform* foot = limb(name);
        foot->setLocalPosition({name[0] == 'l' ? -0.1f : 0.1f, 0.1f, 0});
    }
    GameObject* trail = game::SprintTrail::create(robot);
    fx->sprintParticle = trail;
    auto emitters = trail->getComponent<game::SprintTrail>()->emitters;
    ASSERT_EQ(emitters.size(), 3u);
    EXPECT_EQ(emitters[0]->transform()->parent()->gameObject()->name(), "leftFoot");
    EXPECT_EQ(emitters[2]->transform()->parent(), robot->transform()) << "no chest: on the robot itself";
    tw.frames(10);
    for (auto& e : emitters)
        EXPECT_TRUE(e->particles().empty()) << "nothing before the sprint";

    controller->controls.move = {0, 1};
    controller->controls.sprint = true;
    tw.advance(0.8);
    ASSERT_TRUE(trail->activeSelf());
    const glm::vec3 at = robot->transform()->position();
    const auto& streak = emitters[0]->particles();
    ASSERT_GT(streak.size(), 10u) << "a visible stream";
    // The robot runs towards +z, so a particle left behind has a smaller z. With the robot at z =
    // 5 and a particle at 2.5, the distance behind is 2.5. The loop keeps the largest such
    // distance.
    float behind = 0;
    for (const Particle& p : streak) {
        EXPECT_LT(p.position.z, at.z + 0.3f) << "left behind, never ahead";
        EXPECT_LT(p.position.y, 0.8f) << "low, at the feet";
        behind = std::max(behind, at.z - p.position.z);
    }
    EXPECT_GT(behind, 2.f) << "stretched out along the run";

    controller->controls.sprint = false;
    tw.frames(3);
    EXPECT_FALSE(trail->activeSelf());
    // The emitters hang on the feet and the robot, not on the trail object, so hiding the trail
    // does not hide them with it. They have to be stopped as well.
    for (auto& e : emitters)
        EXPECT_FALSE(e->isPlaying());
    controller->controls.move = {0, 0};
    // Stopping ends emission only; particles already in the air live out their time, so the
    // emptiness check comes after a wait.
    tw.advance(0.6);
    for (auto& e : emitters)
        EXPECT_TRUE(e->particles().empty()) << "the last streaks have faded";
    controller->controls.move = {0, 1};
    controller->controls.sprint = true;
    tw.advance(0.3);
    EXPECT_FALSE(emitters[1]->particles().empty()) << "and a new sprint starts it again";
}

TEST_F(EffectsTest, PowerUpStrikesTargetsWithinTwentyUnitsOnlyWithStamina) {
    auto target = [](const std::string& name, glm::vec3 at) {
        auto* o = GameObject::create(name);
        o->setTag("Enemy");
        o->transform()->setPosition(at);
        o->addComponent<SphereCollider>()->setRadius(0.4f);
        return o->addComponent<Hits>();
    };
    // Both targets carry the same tag and collider, so only the distance separates them: 15 is
    // inside the range of twenty, 25 outside.
    Hits* near = target("near", {15, 1, 0});
    Hits* far = target("far", {25, 1, 0});
    controller->isPowerUpTarget = [](GameObject* o) { return o->compareTag("Enemy"); };
    controller->currentStamina = 20; // not more than the roll cost
    controller->PowerUpAttack();
    EXPECT_TRUE(near->got.empty());
    EXPECT_EQ(countNamed("powerup fx"), 0) << "nothing at all happens";
    EXPECT_EQ(controller->currentStamina, 20.f);
    controller->currentStamina = 100;
    controller->PowerUpAttack();
    EXPECT_EQ(near->got, std::vector<int>{200});
    EXPECT_TRUE(far->got.empty());
    EXPECT_EQ(countNamed("powerup fx"), 1);
    // The attack costs 25, so 100 drops to 75. The refused attempt above left the 20 untouched.
    EXPECT_EQ(controller->currentStamina, 75.f);
    EXPECT_EQ(controller->staminaRecoveryWait, 2.f);
}

TEST_F(EffectsTest, InitWeaponEquipsOneWeaponOfTheSetAndTintsItsIcon) {
    // the first frame equipped weapon 0
    EXPECT_TRUE(fx->hasWeapon);
    EXPECT_TRUE(weapons[0]->activeSelf());
    EXPECT_EQ(weapons[0]->transform()->parent(), fx->equippoints[0].get());
    EXPECT_EQ(icons[0]->color(), kGreen);
    EXPECT_EQ(icons[1]->color(), kWhite);
    auto* shooter = robot->getComponent<kits::shooter::ShooterManager>();
    EXPECT_EQ(shooter->rightHandWeapon(), weapons[0]->getComponent<kits::shooter::ShooterWeapon>());

    fx->InitWeapon(1);
    EXPECT_FALSE(weapons[0]->activeSelf()) << "the old weapon is put away first";
    // Unequipping also detaches the weapon from the mount, so it no longer follows the arm.
    EXPECT_EQ(weapons[0]->transform()->parent(), nullptr);
    EXPECT_TRUE(weapons[1]->activeSelf());
    EXPECT_EQ(icons[1]->color(), kGreen);
    EXPECT_EQ(icons[0]->color(), kWhite);
    EXPECT_EQ(fx->inventory().currentWeapon, 1);
    EXPECT_EQ(shooter->rightHandWeapon(), weapons[1]->getComponent<kits::shooter::ShooterWeapon>());

    fx->InitWeapon(7); // outside the set: only the unequip happens
    // The set's last index is 2. Unequipping comes before the new weapon is looked up, so a bad
    // index leaves the robot unarmed instead of keeping weapon 1.
    EXPECT_FALSE(fx->hasWeapon);
    EXPECT_FALSE(weapons[1]->activeSelf());
    EXPECT_EQ(shooter->rightHandWeapon(), nullptr);
}

TEST(CustomBulletTest, RemovedAfterPointEightSecondsOrWithinOneAndAHalfUnits) {
    struct Case {
        float from;
        double removedBy;
        float shortOfTarget; // distance left when removed, negative: not checked
    };
    // From 30 units at speed 20 the bullet covers 20 * 0.8 = 16 before its time runs out, leaving
    // 14. From 10 units it comes within 1.5 after 8.5 units, or 8.5 / 20 = 0.425 s, so the
    // distance ends it first.
    for (const Case c : {Case{30.f, 0.8, 14.f}, Case{10.f, 0.43, -1.f}}) {
        engine::testing::TestWorld tw;
        auto* target = GameObject::create("target");
        target->transform()->setPosition({c.from, 0, 0});
        auto* b = GameObject::create("bullet");
        auto* script = b->addComponent<game::CustomBulletScript>();
        script->speed = 20;
        script->target = target->transform();
        // Turns false once the object is destroyed, which a raw pointer would not show.
        Ref<GameObject> alive = b;
        glm::vec3 last = b->transform()->position();
        double t = 0;
        while (alive && t < 2.0) {
            // Read before the frame because the position is gone once the bullet is removed. It
            // can therefore lag by one step, 20 / 120 = 0.17 units, which the tolerances below
            // cover.
            last = alive->transform()->position();
            tw.frames(1, 1.0 / 120.0);
            t += 1.0 / 120.0;
        }
        EXPECT_NEAR(t, c.removedBy, 0.03) << "from " << c.from;
        if (c.shortOfTarget >= 0)
            EXPECT_NEAR(c.from - last.x, c.shortOfTarget, 0.3f);
        else
            EXPECT_LT(c.from - last.x, 1.5f + 0.2f);
    }
}

TEST(MovementCameraTest, OrbitsOnceInEighteenSeconds) {
    engine::testing::TestWorld tw;
    auto* target = GameObject::create("target");
    target->transform()->setPosition({5, 0, 5});
    auto* cam = GameObject::create("cam");
    cam->transform()->setPosition({15, 4, 5});
    auto* orbit = cam->addComponent<game::MovementCamera>();
    orbit->target = target;
    // A frame of zero length starts the component without using up orbit time, so the nine seconds
    // count from the starting position.
    tw.frames(1, 0.0);
    tw.advance(9.0);
    // The camera starts ten units to the +x side of the target at x = 5, so half a turn puts it at
    // 5 - 10 = -5 and a full turn back at 15. Its height stays at 4 throughout.
    EXPECT_NEAR(cam->transform()->position().x, -5.f, 0.1f) << "half way round";
    tw.advance(9.0);
    EXPECT_NEAR(cam->transform()->position().x, 15.f, 0.1f);
    EXPECT_NEAR(cam->transform()->position().z, 5.f, 0.1f);
    EXPECT_NEAR(cam->transform()->position().y, 4.f, 1e-3f);
}

TEST(SelfDestructTest, TheDestroyEventShakesThenBlowsItUp) {
    engine::testing::TestWorld tw;
    auto* thing = GameObject::create("tower");
    auto* sd = thing->addComponent<game::SelfDestruct>();
    sd->explosion = marker("boom");
    EXPECT_EQ(game::EventManager::listenerCount("Destroy"), 1);
    Ref<GameObject> alive = thing;
    game::EventManager::TriggerEvent("Destroy");
    // Listening ends at the trigger and not at the explosion, so a second event during the shaking
    // cannot start it again.
    EXPECT_EQ(game::EventManager::listenerCount("Destroy"), 0) << "it stops listening";
    // This stays below the one second minimum. The next 3.5 s make 4.4 s in all, past the four
    // second limit, so the checks hold for whatever delay between the two is used.
    tw.advance(0.9);
    EXPECT_TRUE(alive) << "at least a second of shaking";
    tw.advance(3.5);
    EXPECT_FALSE(alive) << "gone within four seconds";
    EXPECT_EQ(countNamed("boom"), 1);
    game::EventManager::TriggerEvent("Destroy"); // nobody listens any more
    EXPECT_EQ(countNamed("boom"), 1);
}

TEST(FlyPlayerShooterTest, FiresWhileTheButtonIsHeldAndStopsWhenHidden) {
    engine::testing::TestWorld tw;
    auto* fly = GameObject::create("FlyBike");
    auto* launcher = fly->addComponent<kits::weapons::WeaponLauncher>();
    launcher->slots.push_back({marker("rocket"), {}, 5.f, 60.f});
    auto* shooter = fly->addComponent<game::FlyPlayerShooter>();
    tw.frames(1);
    shooter->StartShooting(0);
    tw.advance(1.0);
    // The margin of one allows for where the first and last shots fall within the held second.
    EXPECT_NEAR(launcher->launches(), 5, 1);
    shooter->StopShooting();
    const int after = launcher->launches();
    tw.advance(1.0);
    EXPECT_EQ(launcher->launches(), after);
    shooter->StartShooting(0);
    // Hidden with the trigger held and shown again at once; if the flag survived, the bike would
    // go on firing without a new press.
    fly->setActive(false);
    fly->setActive(true);
    EXPECT_FALSE(shooter->shooting) << "hiding the bike lets go of the trigger";
}

TEST(CursorLockHideTest, ThePointerComesBackOnPauseAndOnPanels) {
    engine::testing::TestWorld tw;
    auto* panel = GameObject::create("pausePanel");
    panel->setActive(false);
    auto* lock = GameObject::create("CursorLockHide")->addComponent<game::CursorLockHide>();
    lock->panels = {panel};
    tw.frames(2);
    EXPECT_TRUE(Input::cursorLocked());
    EXPECT_FALSE(Input::cursorVisible());
    tw.setTimeScale(0);
    // The component looks at the time scale and the panels as it updates, so a frame has to run
    // after each change before the cursor reacts.
    tw.frames(1);
    EXPECT_FALSE(Input::cursorLocked()) << "paused";
    EXPECT_TRUE(Input::cursorVisible());
    tw.setTimeScale(1);
    tw.frames(1);
    EXPECT_TRUE(Input::cursorLocked());
    panel->setActive(true);
    tw.frames(1);
    EXPECT_FALSE(Input::cursorLocked()) << "a panel is up";
    panel->setActive(false);
    // Locks the pointer again, so that the release below comes from disabling the object. No frame
    // runs after that, which means the release happens during the disabling itself.
    tw.frames(1);
    lock->gameObject()->setActive(false);
    EXPECT_FALSE(Input::cursorLocked()) << "released when the component goes";
}
