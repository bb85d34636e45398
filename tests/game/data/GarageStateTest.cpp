/*
 * Checks how coin, fuel, equip, purchase and unlock changes made through g.state() reach the table
 * in memory, the state file, the sound device and the HUD callback. A test starts from a freshly
 * loaded world with 1000 coins and 100 fuel, makes its changes and reads the file back through
 * onDisk(). No test asks for a save, so a new value in the file shows that the change itself wrote
 * it. There is no sound player until a test places one, which lets the same calls run with and
 * without it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "game/services/GlobalSoundManager.h"
#include "tests/game/data/GarageDataFixture.h"

using namespace garage_test;

namespace {

struct GarageState : ::testing::Test {
    GarageWorld g;
    std::shared_ptr<engine::RecordingAudioBackend> device = std::make_shared<engine::RecordingAudioBackend>();
    // The backend is set through a static call, so it outlives the fixture unless the destructor
    // takes it out again.
    GarageState() {
        engine::Audio::setBackend(device);
        EXPECT_TRUE(g.load());
    }
    ~GarageState() override { engine::Audio::setBackend(nullptr); }
    // Parses the file afresh at each call, so a table fetched earlier does not show later saves.
    std::shared_ptr<kits::plist::Table> onDisk() { return readPlistFile(g.statePath()); }

    game::GlobalSoundManager* placeSoundPlayer() {
        auto* object = engine::GameObject::create("GlobalSoundManager");
        auto* sound = object->addComponent<game::GlobalSoundManager>();
        sound->effectAudioSource = object->addComponent<engine::AudioSource>();
        sound->cashSound = std::make_shared<engine::AudioClip>("cash", "cash.wav");
        return sound;
    }
};

TEST_F(GarageState, SpendingMoreThanTheBalanceGoesNegativePlaysCashAndSavesAtOnce) {
    placeSoundPlayer();
    g.state().addToCoins(-700); // 1000 -> 300
    ASSERT_EQ(g.state().getCurrentCoins(), 300);
    // The balance has no floor at zero: 300 - 500 gives -200, and this second spend plays the cash
    // sound again.
    g.state().addToCoins(-500);
    EXPECT_EQ(g.state().getCurrentCoins(), -200);
    EXPECT_EQ(onDisk()->getInteger("money"), -200);
    EXPECT_EQ(device->timesPlayed("cash"), 2);
    // the shared table is the data handler's own
    EXPECT_EQ(g.handler->gameStateTable->getInteger("money"), -200);
}

TEST_F(GarageState, CoinsWithoutASoundPlayerOrHudStillChangeAndFuelPlaysNoSound) {
    g.state().addToCoins(25);
    EXPECT_EQ(onDisk()->getInteger("money"), 1025);
    placeSoundPlayer();
    g.state().addToNitro(-30);
    EXPECT_EQ(g.state().getCurrentNitro(), 70);
    EXPECT_EQ(onDisk()->getInteger("fuel"), 70);
    // The coins changed before the player existed and the fuel change is silent, so the count
    // stays at zero.
    EXPECT_EQ(device->timesPlayed("cash"), 0);
}

TEST_F(GarageState, CoinAndFuelChangesRefreshTheHudOnlyWhileAHostInstalledItsRefresher) {
    int refreshes = 0;
    g.state().addToCoins(1);
    game::GameStateController::setHudRefresher([&] { ++refreshes; });
    g.state().addToCoins(1);
    g.state().addToNitro(1);
    g.state().setEquippedCar("1"); // not a coin or fuel change
    EXPECT_EQ(refreshes, 2);
    // The refresher is held statically and captures a local by reference, so it has to go before
    // the test returns.
    game::GameStateController::setHudRefresher(nullptr);
    g.state().addToCoins(1);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(GarageState, CoinTotalStopsAtThe32BitLimitsInsteadOfWrapping) {
    g.state().addToCoins(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(g.state().getCurrentCoins(), std::numeric_limits<std::int32_t>::max());
    // Two steps are needed to reach the lower limit: the maximum plus the minimum is just -1, and
    // the next addition is the one that would wrap.
    g.state().addToCoins(std::numeric_limits<std::int32_t>::min());
    g.state().addToCoins(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(g.state().getCurrentCoins(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(GarageState, EquipStoresPrefixedKeysAndAnswersWholeOrIndex) {
    g.state().setEquippedCar("3");
    g.state().setEquippedRobot("4");
    EXPECT_EQ(g.state().getEquippedCarKey(false), "vehicle_3");
    EXPECT_EQ(g.state().getEquippedCarKey(true), "3");
    EXPECT_EQ(g.state().getEquippedRobotKey(false), "robot_4");
    EXPECT_EQ(g.state().getEquippedRobotKey(true), "4");
    EXPECT_EQ(onDisk()->getText("equippedCar"), "vehicle_3");
    EXPECT_EQ(onDisk()->getText("equippedRobot"), "robot_4");
    // a missing key is added again
    g.handler->gameStateTable->remove("equippedCar");
    // A removed key reads as no value at all, not as an empty text.
    EXPECT_FALSE(g.state().getEquippedCarKey(false).has_value());
    g.state().setEquippedCar("2");
    EXPECT_EQ(onDisk()->getText("equippedCar"), "vehicle_2");
    EXPECT_EQ(g.state().getCurrentlySelectedLevel(), "0-0");
}

TEST_F(GarageState, BuyingOrUnlockingTwiceChangesNothingMoreButSavesAgain) {
    g.state().buyThisItem("vehicle_1");
    EXPECT_TRUE(g.state().isItemBought("vehicle_1"));
    EXPECT_EQ(onDisk()->getTable("isBought")->getText("vehicle_1"), "vehicle_1");
    const auto bought = onDisk()->getTable("isBought")->size();

    // With the file deleted first, its return can come only from the second purchase, although the
    // table did not change.
    std::filesystem::remove(g.statePath());
    g.state().buyThisItem("vehicle_1");
    ASSERT_TRUE(std::filesystem::exists(g.statePath())) << "written again";
    EXPECT_EQ(onDisk()->getTable("isBought")->size(), bought);

    g.state().unlockThisLevel("0-3");
    std::filesystem::remove(g.statePath());
    g.state().unlockThisLevel("0-3");
    EXPECT_EQ(onDisk()->getTable("unlockedLevels")->getText("0-3"), "true");
    EXPECT_FALSE(g.state().isItemBought("vehicle_9"));
}

} // namespace
