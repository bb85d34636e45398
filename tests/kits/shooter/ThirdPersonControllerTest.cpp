/*
 * Drives a character controller, its weapon and its camera inside a simulated world and checks
 * positions, stamina, health and messages against expected numbers. The fixture builds one
 * character on the ground; a test sets fields in its controls, advances the world, then reads the
 * result back. Effects appear only once the world is stepped, so the order of set, advance and
 * check matters, while direct calls such as takeDamage and fire are checked at once. Hits on other
 * objects are observed through a component that tallies the TakeDamage messages it receives.
 */
#include <gtest/gtest.h>

#include "content/common/RigBodies.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"
#include "kits/shooter/ThirdPersonCamera.h"
#include "kits/shooter/ThirdPersonController.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using kits::shooter::DamageRecord;
using kits::shooter::ThirdPersonController;
using kits_test::ground;
using kits_test::staticBox;

namespace {

// Counts the damage its object is sent.
class DamageLog : public Behaviour {
public:
    int total = 0, hits = 0;

protected:
    // The handler is registered by message name and captures this, so it writes straight into the
    // counters of this component. Both counters only grow, which is why tests that strike
    // repeatedly compare against values saved beforehand.
    void awake() override {
        answerInt("TakeDamage", [this](int v) {
            total += v;
            ++hits;
        });
    }
};

// The world is a member, so it is constructed before SetUp creates any object and outlives the
// whole test body.
struct CharacterTest : ::testing::Test {
    engine::testing::TestWorld tw;
    ThirdPersonController* character = nullptr;
    void SetUp() override {
        // The ground has to exist before the frames below run, or the character would have nothing
        // to settle on.
        ground();
        auto* go = GameObject::create("Robot");
        character = go->addComponent<ThirdPersonController>();
        tw.frames(20); // settle on the ground
    }
    glm::vec3 pos() const { return character->transform()->position(); }
    // the orbit camera behind the character, looking along +z
    kits::shooter::ThirdPersonCamera* orbitCamera() {
        // With yaw and pitch at zero the view axis lines up with +z, so tests can read distance
        // behind the character directly from z and the shoulder offset from x.
        auto* cam = GameObject::create("cam")->addComponent<kits::shooter::ThirdPersonCamera>();
        cam->target = character->transform();
        cam->yaw = 0;
        cam->pitch = 0;
        return cam;
    }
};

} // namespace

TEST_F(CharacterTest, WalksRunsAndSprintsAtTheirSpeedsOnStamina) {
    struct Case {
        float stick;
        bool sprint;
        float speed;
    };
    // The cases run on the same character without a reset, so 0.6 s must be enough to change from
    // one speed to the next. A stick at 0.4 expects 2.6 * 0.64, about 1.66, while a full stick
    // expects 5.8, or 9.5 when sprinting.
    for (const Case c : {Case{0.4f, false, 2.6f * 0.64f}, Case{1.f, false, 5.8f}, Case{1.f, true, 9.5f}}) {
        character->controls.move = {0, c.stick};
        character->controls.sprint = c.sprint;
        tw.advance(0.6);
        EXPECT_NEAR(character->speed(), c.speed, 0.3f) << "stick " << c.stick << " sprint " << c.sprint;
        EXPECT_EQ(character->isSprinting, c.sprint);
    }
    EXPECT_LT(character->currentStamina, 100.f) << "sprinting spends stamina";
    // out of stamina, the sprint stops
    character->currentStamina = 0.f;
    // The sprint control is still held from the last case, so only the empty stamina can end the
    // sprint.
    tw.frames(3);
    EXPECT_FALSE(character->isSprinting);
    EXPECT_NEAR(pos().x, 0.f, 0.05f) << "straight ahead along +Z";
    // At full speed the three cases would cover about 1.0 + 3.5 + 5.7 = 10.2 units; the bound of 8
    // leaves room for speeding up.
    EXPECT_GT(pos().z, 8.f);
}

TEST_F(CharacterTest, DoesNotWalkThroughAWall) {
    staticBox("wall", {0, 2, 4}, {10, 4, 0.3f});
    character->controls.move = {0, 1};
    character->controls.sprint = true;
    // Even at the running speed of 5.8, 3 s is enough for about 17 units, so without the wall the
    // character would end far beyond it.
    tw.advance(3.0);
    // The wall is 0.3 thick around z = 4, so its near face is at 3.85; a further 0.35 of clearance
    // puts the limit at 3.5.
    EXPECT_LT(pos().z, 4.f - 0.15f - 0.35f) << "stopped by the wall's near face";
    EXPECT_GT(pos().z, 3.f) << "but walked up to it";
}

TEST_F(CharacterTest, AJumpRisesAndLands) {
    int landings = 0;
    character->controls.jump = true;
    float top = 0;
    bool sawJumping = false;
    // Stepping one frame at a time samples the peak height and catches the landing. A landing
    // counts only after isJumping has been seen, because the character is also grounded before
    // take-off.
    for (int i = 0; i < 120; ++i) {
        tw.frames(1);
        top = std::max(top, pos().y);
        sawJumping |= character->isJumping;
        if (sawJumping && !character->isJumping && character->isGrounded) {
            ++landings;
            break;
        }
    }
    EXPECT_TRUE(sawJumping);
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(top, 1.4f, 0.25f) << "the jump height";
    EXPECT_NEAR(pos().y, 0.f, 0.05f) << "back on the ground";
}

TEST_F(CharacterTest, ARollSpendsStaminaAndDodgesOnlyHitsThatRespectDefence) {
    character->controls.roll = true;
    tw.frames(3);
    ASSERT_TRUE(character->isRolling);
    // A roll costs about 25 of the 100 stamina, which is why the 20 set further down is too little
    // for another.
    EXPECT_NEAR(character->currentStamina, 75.f, 1.f);
    character->takeDamage({{}, 30, false});
    EXPECT_EQ(character->currentHealth, 100.f) << "dodged";
    // The third field of the record is what differs: with true the same 30 damage goes through the
    // roll, 100 - 30 = 70.
    character->takeDamage({{}, 30, true});
    EXPECT_EQ(character->currentHealth, 70.f) << "ignores defence: lands";
    tw.advance(1.0);
    EXPECT_FALSE(character->isRolling);
    // no stamina, no roll
    character->currentStamina = 20.f;
    character->controls.roll = true;
    tw.frames(3);
    EXPECT_FALSE(character->isRolling);
}

TEST_F(CharacterTest, MeleeSwingsPlayOnTheRigAndHitWhenTheBlowLands) {
    // a humanoid with its rig on a model below it, facing a dummy an arm's length away
    auto* hero = GameObject::create("Hero");
    // Ten units to the side keeps this fighter and its dummy clear of the fixture's own character
    // at the origin.
    hero->transform()->setPosition({10, 0, 0});
    auto* model = GameObject::create("model");
    model->transform()->setParent(hero->transform(), false);
    auto* rig = content::common::RigBodies::humanoid(model);
    auto* fighter = hero->addComponent<ThirdPersonController>();
    auto* animator = model->getComponent<Animator>();
    auto* dummy = staticBox("dummy", {10, 1, 1.3f}, {0.6f, 2, 0.4f});
    auto* log = dummy->addComponent<DamageLog>();
    tw.frames(20);
    Transform* hand = rig->bone(HumanoidRig::RightHand);
    Transform* foot = rig->bone(HumanoidRig::RightFoot);
    // Taken after the settling frames, these world positions are the baseline for both the reach
    // at the blow and the return to rest.
    const glm::vec3 handAtRest = hand->position(), footAtRest = foot->position();

    struct Case {
        bool strong;
        const char* state;
        float strikeAt, length;
        int damage;
    };
    for (const Case c : {Case{false, "punch", 0.13f, HumanoidRig::kPunchLength, 15},
                         Case{true, "heavy", 0.3f, HumanoidRig::kHeavyLength, 35}}) {
        SCOPED_TRACE(c.state);
        const int before = log->hits, totalBefore = log->total;
        (c.strong ? fighter->controls.meleeStrong : fighter->controls.meleeWeak) = true;
        tw.frames(1);
        EXPECT_TRUE(fighter->isAttacking);
        // The animator may still be blending into the attack after one frame, so the state is
        // accepted as either current or next.
        EXPECT_TRUE(animator->isInState(c.state) || animator->nextStateName() == c.state);
        // The two advances bracket the strike. For the punch at 0.13 s, the first stops around
        // 0.08 s and the second around 0.16 s, plus the one frame already run; for the heavy blow
        // they stop around 0.25 s and 0.33 s.
        tw.advance(c.strikeAt - 0.05);
        EXPECT_EQ(log->hits, before) << "nothing lands during the wind-up";
        tw.advance(0.08);
        EXPECT_EQ(log->hits, before + 1) << "the blow lands once";
        EXPECT_EQ(log->total - totalBefore, c.damage);
        // at the blow the fist (or the foot) is out in front of the body
        if (c.strong)
            EXPECT_GT(foot->position().y - footAtRest.y, 0.5f) << "kick at hip height";
        else
            EXPECT_GT(hand->position().z - handAtRest.z, 0.4f) << "arm thrown forward";
        tw.advance(c.length + 0.5);
        EXPECT_FALSE(fighter->isAttacking);
        EXPECT_TRUE(animator->isInState("idle")) << animator->currentStateName();
        EXPECT_LT(glm::length(hand->position() - handAtRest), 0.1f) << "back at rest";
    }

    // a roll during the wind-up breaks the blow off
    fighter->controls.meleeStrong = true;
    // Two frames are well short of the heavy blow's 0.3 s strike, so the roll comes first and the
    // count stays at the 2 hits from the cases above.
    tw.frames(2);
    fighter->controls.roll = true;
    tw.advance(1.0);
    EXPECT_EQ(log->hits, 2);
    EXPECT_FALSE(fighter->isAttacking);
}

TEST_F(CharacterTest, DamageMessagesLowerHealthToZeroAndStopThere) {
    character->gameObject()->sendMessage("TakeDamage", 60);
    EXPECT_EQ(character->currentHealth, 40.f);
    // Both message names reach the same health: 100 - 60 = 40, then 40 - 50 is held at 0 instead
    // of going to -10.
    character->gameObject()->sendMessage("ApplyDamage", 50);
    EXPECT_EQ(character->currentHealth, 0.f);
    EXPECT_TRUE(character->isDead);
    character->gameObject()->sendMessage("TakeDamage", 10);
    EXPECT_EQ(character->currentHealth, 0.f);
}

TEST_F(CharacterTest, ShotsFromTheMuzzleDamageWhatTheyHitAndLeaveATracer) {
    auto* gun = GameObject::create("gun");
    gun->transform()->setParent(character->transform(), false);
    gun->transform()->setLocalPosition({0.3f, 1.4f, 0.5f});
    auto* weapon = gun->addComponent<kits::shooter::ShooterWeapon>();
    weapon->damage = 12;
    auto* shooter = character->gameObject()->addComponent<kits::shooter::ShooterManager>();
    shooter->equipRightHandWeapon(weapon);
    // The crate shares the muzzle's x and y, so a shot straight along +z meets its near face at 10
    // - 0.5 = 9.5.
    auto* crate = staticBox("crate", {0.3f, 1.4f, 10}, {1, 1, 1});
    auto* log = crate->addComponent<DamageLog>();
    tw.frames(1);

    character->controls.fire = true;
    character->controls.aimDirection = {0, 0, 1};
    tw.advance(1.0);
    EXPECT_NEAR(shooter->shotsFired(), 8, 1) << "eight shots a second";
    // Equality with the shot count proves that no shot missed or struck twice; 8 shots give 96.
    EXPECT_EQ(log->total, 12 * shooter->shotsFired());
    character->controls.fire = false;
    // The pause outlasts the tracers of the burst, so the lookup by name below finds the one from
    // the single shot.
    tw.advance(0.5);
    const auto shot = shooter->fire({0, 0, 1});
    ASSERT_TRUE(shot && shot->hit);
    EXPECT_NEAR(shot->to.z, 10.f - 0.5f, 0.05f) << "the shot ends on the crate's face";
    // A Ref tests false once its object is destroyed, so it can still be checked after the tracer
    // has faded, when a raw pointer would dangle.
    Ref<GameObject> tracer(GameObject::find("tracer"));
    ASSERT_TRUE(tracer) << "the shot's tracer";
    auto* streak = tracer->getComponent<ParticleSystem>();
    ASSERT_TRUE(streak);
    tw.frames(1);
    ASSERT_EQ(streak->particles().size(), 1u);
    const Particle& p = streak->particles().front();
    // The streak is drawn centred on its particle and stretched along the velocity, so half its
    // length either way gives the ends compared with the muzzle and the hit point.
    const float half = glm::length(p.velocity) * streak->settings().stretch * 0.5f;
    EXPECT_GE(p.position.z - half, shot->from.z - 0.01f) << "the streak starts at the muzzle";
    EXPECT_LE(p.position.z + half, shot->to.z + 0.01f) << "and it flies no further than the crate";
    EXPECT_NEAR(glm::normalize(p.velocity).z, 1.f, 1e-4f);
    tw.advance(0.2);
    EXPECT_FALSE(tracer) << "tracers fade at once";
}

TEST_F(CharacterTest, OrbitCameraIsPulledInFrontOfAWall) {
    auto* cam = orbitCamera();
    GameObject* camGo = cam->gameObject();
    tw.frames(2);
    EXPECT_NEAR(camGo->transform()->position().z, -5.f, 0.3f) << "free: full distance behind";
    kits_test::visibleBox("wall", {0, 2, -2}, {10, 6, 0.4f});
    tw.frames(2);
    const float z = camGo->transform()->position().z;
    // The wall is 0.4 thick around z = -2, so its face towards the character is at -1.8, and the
    // camera must end between that and the character at 0.
    EXPECT_GT(z, -2.f + 0.2f) << "never inside or behind the wall";
    EXPECT_LT(z, 0.f);
}

TEST_F(CharacterTest, AimingMovesTheViewOverTheShoulderButNotIntoAWallBeside) {
    auto* cam = orbitCamera();
    GameObject* camGo = cam->gameObject();
    tw.frames(2);
    const float walking = camGo->transform()->position().x;
    EXPECT_NEAR(walking, cam->shoulderOffset, 0.05f);
    cam->aiming = true;
    tw.advance(1.0);
    EXPECT_NEAR(camGo->transform()->position().x, cam->aimShoulderOffset, 0.05f)
        << "further out over the shoulder, so the body leaves the middle of the view";
    EXPECT_NEAR(camGo->transform()->position().z, -cam->aimDistance, 0.1f);
    // a wall close by the right shoulder: the view stays on this side of it
    kits_test::visibleBox("wall", {1.0f, 2, 0}, {0.2f, 6, 20});
    tw.advance(0.5);
    EXPECT_LT(camGo->transform()->position().x, 1.0f - 0.1f) << "never inside or beyond the wall";
}
