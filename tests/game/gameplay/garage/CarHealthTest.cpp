/*
 * Checks how the player's car and enemy cars take damage, die and, for enemies, return for another
 * wave. Damage comes in as a message or through a contact handed to the health component by hand.
 * The outcome is read from the health fields, the texts on screen, the log and the bonus stored in
 * PlayerPrefs.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/garage/EnemyCarHealthSystem.h"
#include "game/gameplay/garage/PlayerCarHealth.h"
#include "game/ui_framework/ZunMessagingCanvas.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"

using engine::GameObject;

namespace {

struct CarHealthTest : ::testing::Test {
    engine::testing::TestWorld tw;
    void SetUp() override { game::ZunMessagingCanvas::build(); }
    // how many texts on screen read `text`
    int onScreen(const std::string& text) {
        int n = 0;
        for (auto* t : engine::findObjectsOfType<engine::ui::Text>())
            if (t->text() == text && t->gameObject()->activeInHierarchy()) ++n;
        // Texts hidden by themselves or by a parent are left out, so a faded message counts as
        // gone even if its words remain.
        return n;
    }
};

TEST_F(CarHealthTest, ACarHitBeyondItsHealthGoesNegativeOnceAndThenIgnoresHits) {
    auto* car = GameObject::create("car");
    auto* h = car->addComponent<game::PlayerCarHealth>();
    // The maximum comes first, then the current health; the 3 is replaced by 10 when the car
    // starts.
    h->health = {10, 3};
    tw.frames(2);
    EXPECT_EQ(h->health.currentHealth, 10) << "full at the first frame";
    car->sendMessage("ApplyDamage", 15);
    // 10 - 15 = -5: the health is not clamped at zero.
    EXPECT_EQ(h->health.currentHealth, -5);
    tw.frames(2);
    EXPECT_EQ(onScreen("Taking Damage!"), 1);
    tw.advance(1.5);
    // The first message must be gone here, or the zero after the second hit would prove nothing.
    EXPECT_EQ(onScreen("Taking Damage!"), 0);
    car->sendMessage("ApplyDamage", 15);
    tw.frames(2);
    EXPECT_EQ(h->health.currentHealth, -5);
    EXPECT_EQ(onScreen("Taking Damage!"), 0) << "a further hit shows nothing";
    // The ignored hit is still logged, hence two lines for one loss of health.
    EXPECT_EQ(tw.log().count("Damage15"), 2);
}

// An enemy car with 20 health that loses 10 per contact, so the second touch kills it, plus a
// player object to touch it with.
struct EnemyCar {
    GameObject* object = nullptr;
    game::EnemyCarHealthSystem* health = nullptr;
    kits::vehicles::RaycastVehicle* controller = nullptr;
    GameObject* player = nullptr;
    EnemyCar() {
        object = GameObject::create("EnemyCar");
        object->setTag("Enemy");
        controller = kits::vehicles::addCar(object);
        health = object->addComponent<game::EnemyCarHealthSystem>();
        health->health = {20, 20};
        health->damage = 10;
        player = GameObject::create("playerCar");
        player->setTag("Player");
    }
    void touch() {
        engine::Collision c;
        c.gameObject = player;
        health->handleContact(c);
    }
};

TEST_F(CarHealthTest, AnEnemyCarDiesOnTheSecondContactPaysOnceAndComesBackFull) {
    EnemyCar e;
    tw.frames(2);
    e.touch();
    EXPECT_EQ(e.health->health.currentHealth, 10);
    e.touch();
    e.touch(); // dying: ignored
    EXPECT_LE(e.health->health.currentHealth, 0);
    // The bonus is stored during the deadly contact itself, before the car disappears.
    EXPECT_EQ(engine::PlayerPrefs::getInt("KiloMeters", 0), 1000);
    // The third contact is logged although it does no damage.
    EXPECT_EQ(tw.log().count("Player"), 3);
    tw.advance(1.1);
    EXPECT_TRUE(e.object->activeSelf());
    tw.advance(0.2);
    EXPECT_FALSE(e.object->activeSelf());
    // The health is already refilled while the car is hidden.
    EXPECT_EQ(e.health->health.currentHealth, 20);
    tw.frames(2);
    EXPECT_EQ(onScreen("Enemy Vehicle Destroyed !"), 1);
    EXPECT_EQ(engine::PlayerPrefs::getInt("KiloMeters", 0), 1000) << "exactly one bonus";
}

// The bar over an enemy car eases like the player's own: it lands on the health left, and the car that
// comes back for the next wave shows a full bar at once instead of refilling from its last one.
TEST_F(CarHealthTest, AnEnemyCarsBarSettlesOnItsHealthAndComesBackFull) {
    EnemyCar e;
    auto* bar = GameObject::create("bar")->addComponent<engine::ui::Image>();
    bar->setFillAmount(1);
    e.health->slider = bar;
    tw.frames(2);
    e.touch();
    tw.advance(4.0);
    // 10 of 20 left is 0.5, compared exactly: the easing must land on the value, not just come
    // near it.
    EXPECT_EQ(bar->fillAmount(), 0.5f);
    e.touch();
    tw.advance(0.5);
    EXPECT_LT(bar->fillAmount(), 0.5f);
    tw.advance(1.0);
    ASSERT_FALSE(e.object->activeSelf());
    e.object->setActive(true);
    // One frame is too short to ease up from below a half, so a full bar here means it was set
    // directly.
    tw.frames(1);
    EXPECT_EQ(bar->fillAmount(), 1.f);
}

// Lack of control blocks contacts and messages alike. Repeating the same message with control
// restored shows that the flag alone held the damage back.
TEST_F(CarHealthTest, AnEnemyCarItsDriverCannotControlTakesNoDamage) {
    EnemyCar e;
    tw.frames(2);
    e.controller->canControl = false;
    e.touch();
    e.object->sendMessage("TakeDamage", 50);
    EXPECT_EQ(e.health->health.currentHealth, 20);
    e.controller->canControl = true;
    e.object->sendMessage("TakeDamage", 50);
    EXPECT_LE(e.health->health.currentHealth, 0);
}

TEST_F(CarHealthTest, OnlyThePlayerHurtsByContact) {
    EnemyCar e;
    tw.frames(2);
    // The same object touches the car with only its tag changed, so the tag decides.
    e.player->setTag("Vehicle");
    e.touch();
    EXPECT_EQ(e.health->health.currentHealth, 20);
}

} // namespace
