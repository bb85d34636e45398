#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/game/data/GarageDataFixture.h"

using namespace garage_test;
namespace fs = std::filesystem;

namespace {

// Kills a process that saves the state file in a loop, many times at random moments, and checks each
// time that the state file and its previous copy are whole and playable, and that no coin was lost
// from what the last run found at its start.
TEST(GarageStateCrashTest, KillingASaveLoopAnywhereLeavesAWholePlayableStateFile) {
    platform_test::TempFolder data, persistent;
    for (const char* name : {"StaticData.plist", "GameStateData.plist"}) {
        fs::copy_file(shippedAssets() / name, data / name);
    }
    const fs::path state = persistent / "GameStateData.plist";
    const fs::path previous = persistent / "GameStateData.plist.previous";
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(0, 15000);
    int lastCoins = 0;
    int killedMidSave = 0; // rounds whose kill left a save's temporary file behind
    for (int round = 0; round < 40 || (killedMidSave < 3 && round < 150); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        platform_test::ChildProcess saver(
            {platform_test::helperPath("state_save_loop"), data.path().string(), persistent.path().string()});
        std::string coinsLine = saver.readLine();
        ASSERT_EQ(saver.readLine(), "ready") << coinsLine;
        int coins = std::stoi(coinsLine.substr(6));
        EXPECT_GE(coins, lastCoins) << "a kill lost saved coins";
        lastCoins = coins;
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        saver.killNow();

        for (const fs::path& file : {state, previous}) {
            if (!fs::exists(file)) {
                continue;
            }
            auto read = kits::plist::Reader::read(readFile(file));
            ASSERT_TRUE(read.ok()) << file << ": " << read.error;
            EXPECT_EQ(game::GlobalDataHandler::stateProblem(*read.table), "") << file;
        }
        ASSERT_TRUE(fs::exists(state));
        bool tempLeft = false;
        for (const auto& entry : fs::directory_iterator(persistent.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".damaged-"), std::string::npos) << "no start-up found a damaged file";
            tempLeft = tempLeft || name.find(".tmp-") != std::string::npos || name.ends_with(".link");
        }
        killedMidSave += tempLeft ? 1 : 0;
    }
    EXPECT_GE(killedMidSave, 1) << "no kill landed in the middle of a save";
    EXPECT_GT(lastCoins, 1000) << "the saver never got to save";

    // And the game starts from what the last kill left, without an error.
    GarageWorld g(true, {.persistentDir = persistent.path()});
    ASSERT_TRUE(g.load());
    EXPECT_GE(g.state().getCurrentCoins(), lastCoins);
    EXPECT_EQ(g.tw.log().countLevel(engine::LogLevel::Error), 0);
}

} // namespace
