/*
 * Checks how the bike and robot forms lose health, die, come back and show their health on a
 * slider. The tests send a hit by message, direct call or hand-made contact, step game time, then
 * read the public fields and the log. A death ends two seconds later in the log line
 * "OnPlayerKilled", so the tests count that line on both sides of the two-second mark. Where a
 * test reuses one object for several cases, it resets the health, velocity or log it depends on.
 */
#include <gtest/gtest.h>

#include "content/common/RigBodies.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/SetSliderValueBasedOnHealth.h"
#include "game/ui_framework/ZunMessagingCanvas.h"
#include "tests/game/gameplay/GameplayFixtures.h"

using namespace engine;
using game::PlayerHealthBike;
using gameplay_test::countLines;

namespace {

// Adds up what its object is sent as "TakeDamage", keeping floating values as they come.
class DamageProbe : public Behaviour {
public:
    // One entry per message in order of arrival, so an empty list means nothing was sent and a hit
    // sent twice would not match the expected list.
    std::vector<float> received;

protected:
    void awake() override {
        answerFloat("TakeDamage", [this](float v) { received.push_back(v); });
    }
};

// A bare bike that has already lived through one frame when a test begins. GoogleTest builds a new
// fixture for each test, so neither health nor log lines carry over.
struct HealthTest : ::testing::Test {
    engine::testing::TestWorld tw;
    PlayerHealthBike* bike = nullptr;
    void SetUp() override {
        auto* b = GameObject::create("Bike");
        b->addComponent<BoxCollider>();
        // The fixture lays no ground, and a falling bike would change velocity by itself, which
        // the ramming test would take for a push.
        b->addComponent<Rigidbody>()->setUseGravity(false);
        bike = b->addComponent<PlayerHealthBike>();
        tw.frames(1);
    }
    int killed() { return countLines(tw, "OnPlayerKilled"); }
};

} // namespace

// Health is 30 in both cases: a hit of 29 leaves 1 and nothing follows, while a hit of 30 leaves
// exactly 0. The zero event fires within the message call itself, but the log line comes only
// between 1.9 and 2.1 s later.
TEST_F(HealthTest, AHitEqualToTheHealthLeftKillsAfterTwoSeconds) {
    struct Case {
        int hit;
        float left;
        bool dies;
    };
    // The deadly case has to come last, because only the health number is reset between rounds and
    // the bike is not revived.
    for (const Case c : {Case{29, 1.f, false}, Case{30, 0.f, true}}) {
        bike->currentHealth = 30;
        int zeroEvents = 0;
        // Set anew each round because the lambda holds a reference to that round's own counter.
        bike->healthZeroEvent = {[&] { ++zeroEvents; }};
        tw.log().clear();
        bike->gameObject()->sendMessage("ApplyDamage", c.hit);
        EXPECT_EQ(bike->currentHealth, c.left) << c.hit;
        EXPECT_EQ(zeroEvents, c.dies ? 1 : 0);
        tw.advance(1.9);
        EXPECT_EQ(killed(), 0) << "not before 2 s";
        tw.advance(0.2);
        EXPECT_EQ(killed(), c.dies ? 1 : 0) << c.hit;
    }
}

// The first death is due to report at 2.0 s and is checked at 2.05 s. A sequence started by the
// hits at 1.0 s would report at 3.0 s, which the further three seconds would reveal.
TEST_F(HealthTest, ADeadBikeRunsOneDeathSequenceAndARevivedOneNone) {
    // every hit on the wreck used to start a sequence of its own: two reports for one fall
    bike->TakeDamage(150);
    tw.advance(1.0);
    bike->TakeDamage(5);
    bike->gameObject()->sendMessage("ApplyDamage", 5);
    tw.advance(1.05);
    EXPECT_EQ(killed(), 1);
    tw.advance(3.0);
    EXPECT_EQ(killed(), 1) << "the later hits on the wreck report nothing more";
    EXPECT_EQ(bike->currentHealth, 0.f);

    // a bike brought back while its sequence runs plays on
    bike->revive(150);
    // The log is not cleared here, so the count of 1 below is still the first death's line. This
    // second death would have reported one second after the revive.
    bike->TakeDamage(150);
    tw.advance(1.0);
    bike->revive(150);
    tw.advance(3.0);
    EXPECT_EQ(killed(), 1);
    EXPECT_EQ(bike->currentHealth, 150.f);
}

// Two separate speed bands hurt: 8 sends 100 and 5 sends 50, each with a push, while 6.5 and 7 do
// nothing. The upper band therefore starts strictly above 7. Without applyDamage neither band
// sends or pushes.
TEST_F(HealthTest, RammingAnEnemyDependsOnSpeed) {
    struct Case {
        bool applyDamage;
        float speed;
        std::vector<float> sent;
        bool pushed;
    };
    const Case cases[] = {{true, 8.f, {100.f}, true}, {true, 5.f, {50.f}, true}, {true, 6.5f, {}, false},
                          {true, 7.f, {}, false},     {false, 8.f, {}, false},   {false, 5.f, {}, false}};
    for (const Case& c : cases) {
        auto* enemy = GameObject::create("Soldier");
        enemy->setTag("Enemy");
        auto* probe = enemy->addComponent<DamageProbe>();
        auto* friendly = GameObject::create("Civilian");
        auto* friendlyProbe = friendly->addComponent<DamageProbe>();
        bike->applyDamage = c.applyDamage;
        // Set each round, since the push from an earlier case has changed the velocity.
        bike->rigid->setVelocity({0, 0, c.speed});
        tw.log().clear();
        // The contact is filled in by hand and passed straight to the handler, so the result does
        // not depend on where the objects stand.
        Collision hit;
        hit.gameObject = enemy;
        bike->handleContact(hit);
        Collision other;
        other.gameObject = friendly;
        bike->handleContact(other);
        EXPECT_EQ(probe->received, c.sent) << "speed " << c.speed << " applyDamage " << c.applyDamage;
        EXPECT_TRUE(friendlyProbe->received.empty()) << "only objects tagged Enemy";
        // Read after both contacts but before any step, so the difference measured below is what
        // the push does during the next two frames.
        const glm::vec3 v = bike->rigid->velocity();
        tw.frames(2);
        const bool pushed = glm::length(bike->rigid->velocity() - v) > 1e-3f;
        EXPECT_EQ(pushed, c.pushed) << "speed " << c.speed;
        // Only the upper band logs the explosion; at speed 5 the enemy is hurt and the bike pushed
        // without this line.
        EXPECT_EQ(countLines(tw, "Enemy hit and explosion done"), c.speed > 7 && c.applyDamage ? 1 : 0);
    }
}

TEST(RobotHealthTest, AHitShowsTakingDamageAndDeathHandsOverAfterTwoSeconds) {
    engine::testing::TestWorld tw;
    kits_test::ground();
    // The canvas must exist before the hit, because the test looks for the damage text under its
    // top message object.
    game::ZunMessagingCanvas::build();
    auto* r = GameObject::create("Robot");
    auto* robot = r->addComponent<game::RobotCharacterController>();
    tw.frames(2);
    r->sendMessage("TakeDamage", 40);
    tw.frames(2);
    auto* top = GameObject::find("OnScreenMessageTop");
    ASSERT_NE(top, nullptr);
    bool shown = false;
    for (auto* t : top->getComponentsInChildren<ui::Text>())
        shown |= t->text() == "Taking Damage!";
    EXPECT_TRUE(shown);
    EXPECT_EQ(robot->currentHealth, 60.f);
    // The robot has 100 - 40 = 60 left, so this hit takes it to exactly zero. isDead is set within
    // the message call, without a frame in between.
    r->sendMessage("TakeDamage", 60);
    EXPECT_TRUE(robot->isDead);
    tw.advance(1.9);
    EXPECT_EQ(countLines(tw, "OnPlayerKilled"), 0);
    tw.advance(0.2);
    EXPECT_EQ(countLines(tw, "OnPlayerKilled"), 1);
}

TEST(RobotHealthTest, ADeadRobotFallsAndStaysDownUntilRevived) {
    engine::testing::TestWorld tw;
    kits_test::ground();
    auto* r = GameObject::create("Robot");
    // The body brings the Animator whose state name the test reads.
    content::common::RigBodies::humanoid(r);
    auto* robot = r->addComponent<game::RobotCharacterController>();
    auto* animator = r->getComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    tw.frames(2);
    robot->controls.meleeWeak = true; // an attack under way when the last hit lands
    tw.frames(2);
    r->sendMessage("TakeDamage", 100);
    tw.advance(1.0);
    EXPECT_EQ(animator->currentStateName(), "dead");
    robot->revive(150);
    // This ends 2.5 s after the deadly hit, past the two-second mark, so a sequence that survived
    // the revive would have logged its line by now.
    tw.advance(1.5);
    EXPECT_NE(animator->currentStateName(), "dead");
    EXPECT_FALSE(robot->isDead);
    EXPECT_EQ(countLines(tw, "OnPlayerKilled"), 0) << "the revive called off the pending sequence";
}

TEST(HealthSliderTest, FollowsTheHealthOfItsForm) {
    engine::testing::TestWorld tw;
    auto* sliderObject = GameObject::create("healthSlider");
    auto* slider = sliderObject->addComponent<ui::Slider>();
    auto* b = GameObject::create("Bike");
    auto* h = b->addComponent<PlayerHealthBike>();
    auto* s = b->addComponent<game::SetSliderValueBasedOnHealth>();
    s->isBike = true;
    s->healthSlider = slider;
    h->currentHealth = 42;
    tw.frames(2);
    EXPECT_EQ(slider->maxValue(), 100.f);
    EXPECT_EQ(slider->value(), 42.f);
    h->currentHealth = 150; // revived above the usual maximum: the bar is full, not past its end
    tw.frames(1);
    EXPECT_EQ(slider->maxValue(), 150.f);
    EXPECT_EQ(slider->value(), 150.f);
    auto* r = GameObject::create("Robot");
    auto* robot = r->addComponent<game::RobotCharacterController>();
    r->addComponent<game::SetSliderValueBasedOnHealth>()->healthSlider = slider;
    // Both forms drive the same slider, so the bike is switched off to leave the robot's health as
    // the one shown.
    b->setActive(false);
    robot->currentHealth = 73;
    tw.frames(2);
    EXPECT_EQ(slider->value(), 73.f);
    // after a revive fills the form to 150 the bar reads against 150: full, and the next hit shows
    robot->currentHealth = 150;
    tw.frames(1);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);
    // The maximum stays at 150 after the health drops, giving 120 / 150 = 0.8. Against 100 the bar
    // would still look full and hide the hit.
    robot->currentHealth = 120;
    tw.frames(1);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.8f);
    // Health below zero shows as an empty bar, not as a negative fill.
    robot->currentHealth = -12;
    tw.frames(1);
    EXPECT_EQ(slider->normalizedValue(), 0.f);
}
