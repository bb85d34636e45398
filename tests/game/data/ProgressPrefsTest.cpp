/*
 * Checks the progress helpers against the raw preference keys beneath them, writing through one
 * side and reading through the other, so that key names and stored values stay as saved games have
 * them. Each test creates its own test world first, since the preferences are used inside it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "game/data/ProgressPrefs.h"

using engine::PlayerPrefs;
using engine::testing::TestWorld;
using game::ProgressPrefs;

TEST(ProgressPrefs, CountersAddUnderTheirKeysAndStopAtTheLimits) {
    TestWorld tw;
    ProgressPrefs::addKilometers(3);
    ProgressPrefs::addKilometers(1000);
    ProgressPrefs::addSoldierCoins(100);
    EXPECT_EQ(PlayerPrefs::getInt("KiloMeters"), 1003);
    EXPECT_EQ(PlayerPrefs::getInt("Coins"), 100);
    PlayerPrefs::setInt("KiloMeters", INT_MAX - 1);
    ProgressPrefs::addKilometers(5);
    // INT_MAX - 1 + 5 does not fit in an int; the counter stops at INT_MAX instead of wrapping to
    // a negative number.
    EXPECT_EQ(ProgressPrefs::kilometers(), INT_MAX);
}

TEST(ProgressPrefs, FlagsReadAsTheGameWritesThem) {
    TestWorld tw;
    EXPECT_FALSE(ProgressPrefs::isTutorialDone());
    PlayerPrefs::setInt("Tu", 2);
    EXPECT_FALSE(ProgressPrefs::isTutorialDone()) << "only 1 means done";
    ProgressPrefs::markTutorialDone();
    EXPECT_EQ(PlayerPrefs::getInt("Tu"), 1);
    EXPECT_TRUE(ProgressPrefs::isTutorialDone());
    EXPECT_FALSE(ProgressPrefs::isRated());
    PlayerPrefs::setInt("Rated", 1);
    EXPECT_TRUE(ProgressPrefs::isRated());
}

TEST(ProgressPrefs, TheConsentAnswerIsOneSaveOfBothKeys) {
    TestWorld tw;
    int saves = 0;
    // Serves as a counter here: returning 0 lets the write go through.
    PlayerPrefs::setWriteFault([&] {
        ++saves;
        return 0;
    });
    EXPECT_FALSE(ProgressPrefs::consentAsked());
    ProgressPrefs::recordConsent(true);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(ProgressPrefs::consentAsked());
    EXPECT_TRUE(ProgressPrefs::userConsent());
    EXPECT_EQ(PlayerPrefs::getInt("TermsShown"), 1);
    EXPECT_EQ(PlayerPrefs::getInt("userConsent"), 1);
}

TEST(ProgressPrefs, ACompletedMissionPaysEveryTimeAndIsListedOnce) {
    TestWorld tw;
    ProgressPrefs::recordMissionDone("Mission Market Raid");
    ProgressPrefs::recordMissionDone("Mission Getaway");
    ProgressPrefs::recordMissionDone("Mission Market Raid");
    // Order of first completion: repeating the first mission neither adds an entry nor moves it.
    EXPECT_EQ(ProgressPrefs::missionsDone(),
              (std::vector<std::string>{"Mission Market Raid", "Mission Getaway"}));
    // Three completions of two different missions pay three rewards.
    EXPECT_EQ(ProgressPrefs::soldierCoins(), 3 * ProgressPrefs::kMissionReward);
    // a name that would read back as two is paid but not listed
    ProgressPrefs::recordMissionDone("two\nlines");
    EXPECT_EQ(ProgressPrefs::missionsDone().size(), 2u);
}
