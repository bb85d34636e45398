/*
 * Runs the garage's start-up load against real folders and checks what it leaves in the state
 * file, the log and the car, robot and level factories. A test prepares or damages the files, runs
 * the load to its end and then reads the results through the manager and from disk. A restart
 * keeps the folders but places a new manager and handler, so what is seen after it was read back
 * from files. Files have to be in place before the load starts. The last tests cover table access,
 * saving and the tutorial flag.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "game/data/HashTableDB.h"
#include "tests/game/data/GarageDataFixture.h"

using namespace garage_test;
using kits::plist::Table;
namespace fs = std::filesystem;

namespace {

// The order of the names is whatever the file system gives, so callers must search or count and
// not rely on positions.
std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Answers 0 when nothing matches. Used for files whose full name is not known beforehand, such as
// the damaged ones.
int countStartingWith(const fs::path& folder, const std::string& prefix) {
    int n = 0;
    for (const auto& name : folderNames(folder)) {
        n += name.starts_with(prefix) ? 1 : 0;
    }
    return n;
}

TEST(GarageStartupLoadTest, FirstStartCopiesTheShippedStateByteForByteAndNeverAgain) {
    GarageWorld g;
    // Shows that the state file comes from the load and not from placing the manager and handler.
    ASSERT_FALSE(fs::exists(g.statePath()));
    ASSERT_TRUE(g.load());
    // Compares raw bytes, not parsed tables, so a copy that was parsed and written again with any
    // difference would fail.
    EXPECT_EQ(readFile(g.statePath()), readFile(shippedAssets() / "GameStateData.plist"));
    EXPECT_EQ(g.state().getCurrentCoins(), 1000);
    EXPECT_EQ(g.state().getEquippedCarKey(false), "vehicle_0");
    EXPECT_EQ(g.tw.log().countLevel(engine::LogLevel::Error), 0);

    // The player spends; then a newer shipped copy must not replace the player's file.
    g.state().addToCoins(-250);
    auto newer = readPlistFile(g.tw.dataDir() / "GameStateData.plist");
    newer->set("money", 99999);
    // Changes the copy in the test's own data folder; the shipped assets stay as they are for the
    // other tests.
    writeFile(g.tw.dataDir() / "GameStateData.plist", plistText(*newer));
    g.restart();
    ASSERT_TRUE(g.load());
    // 1000 - 250 = 750. Seeing 99999 would mean the newer shipped file had replaced the player's.
    EXPECT_EQ(g.state().getCurrentCoins(), 750);
}

TEST(GarageStartupLoadTest, ReadsThroughAWebRequestWhenTheDataFolderIsAUrl) {
    engine::testing::TempDir shipped;
    for (const char* name : {"StaticData.plist", "GameStateData.plist"}) {
        fs::copy_file(shippedAssets() / name, shipped.path() / name);
    }
    std::string url = engine::WebRequest::fileUrl(shipped.path());
    // Without a scheme in the text the load could treat it as a plain folder, and the test would
    // pass without a web request.
    ASSERT_NE(url.find("://"), std::string::npos);
    // Passing false leaves out the fixture's copying, since here the files are reached through the
    // URL.
    GarageWorld g(false, {.dataDir = url});
    ASSERT_TRUE(g.load());
    EXPECT_EQ(readFile(g.statePath()), readFile(shippedAssets() / "GameStateData.plist"));
    EXPECT_EQ(g.manager->carFactory->count(), 6u);
    EXPECT_EQ(g.tw.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(GarageStartupLoadTest, ReadyHoldsFiveSecondsBeforeTheBarIsFullAndTheCallbackRuns) {
    GarageWorld g;
    int calls = 0;
    double readyAt = -1, calledAt = -1;
    // The callback has to be set before the routine runs. It holds references to locals of this
    // test, and the restart below places a new handler that has no callback.
    g.handler->myDelegate = [&] {
        ++calls;
        calledAt = g.tw.world().time().time;
    };
    g.handler->startRoutine(g.handler->initGlobalDataHandler());
    // Starting the routine must not finish the load at once; the frames below carry it on.
    EXPECT_FALSE(g.handler->isReady);
    for (int i = 0; i < 60 * 8; ++i) {
        // The negative start value marks "not seen yet", so the time and the 0.75 are taken just
        // once, at the first check that finds the handler ready.
        if (g.handler->isReady && readyAt < 0) {
            readyAt = g.tw.world().time().time;
            EXPECT_FLOAT_EQ(g.handler->loadingBarValue, 0.75f);
        }
        g.tw.frames(1);
    }
    // Still -1 if the handler never became ready, which would make the time difference below
    // meaningless.
    ASSERT_GE(readyAt, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(g.handler->loadingBarValue, 1.0f);
    // The small allowance covers rounding in the summed frame times.
    EXPECT_GE(calledAt - readyAt, 5.0 - 1e-6);

    // Without a callback the load simply ends.
    g.restart();
    ASSERT_TRUE(g.load());
    EXPECT_EQ(g.tw.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(GarageStartupLoadTest, BuildsTheShippedCatalogueInKeyOrderWithOwnershipFromTheState) {
    GarageWorld g;
    ASSERT_TRUE(g.load());
    auto& cars = *g.manager->carFactory;
    auto& robots = *g.manager->robotFactory;
    auto& levels = *g.manager->levelFactory;
    // Lower bounds, so a catalogue that grows does not break this test; the loops below name the
    // keys that must be present.
    EXPECT_GE(cars.count(), 6u);
    EXPECT_GE(robots.count(), 5u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(cars.getCarModelControllerForKey("vehicle_" + std::to_string(i)), nullptr) << i;
    }
    EXPECT_TRUE(cars.getIfCarIsBought("vehicle_0"));
    // The car is in the catalogue but not among the bought items of the shipped state: being
    // listed does not make it owned.
    EXPECT_FALSE(cars.getIfCarIsBought("vehicle_1"));
    EXPECT_TRUE(robots.getIfCarIsBought("robot_0"));
    for (const char* key : {"0-0", "0-1", "0-2", "0-3", "0-4", "0-5"}) {
        EXPECT_NE(levels.getLevelModelControllerForKey(key), nullptr) << key;
    }
    EXPECT_TRUE(levels.getLevelModelControllerForKey("0-0")->getIfUnlocked());
    EXPECT_FALSE(levels.getLevelModelControllerForKey("0-1")->getIfUnlocked());
    EXPECT_FALSE(cars.getCarModelControllerForKey("vehicle_0")->carModel().allUpgradeModelGroups.empty());
    // A new player can afford something at once.
    EXPECT_TRUE(levels.isThereALevelThatCanBeBought().has_value());
    EXPECT_EQ(g.tw.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(GarageShippedDataTest, FilesAreInTheFormTheGameWritesAndHoldEveryFigure) {
    for (const char* name : {"StaticData.plist", "GameStateData.plist"}) {
        SCOPED_TRACE(name);
        const std::string text = readFile(shippedAssets() / name);
        // Parsing and writing again must give the same text. Otherwise a player's first save would
        // change parts of the file that no one touched.
        EXPECT_EQ(plistText(*readPlistFile(shippedAssets() / name)), text)
            << "a save would rewrite it differently";
    }
    auto state = readPlistFile(shippedAssets() / "GameStateData.plist");
    EXPECT_EQ(game::GlobalDataHandler::stateProblem(*state), "");
    EXPECT_TRUE(state->getText("selectedLevel"));

    GarageWorld g;
    ASSERT_TRUE(g.load());
    // Drops the lines of the load, so the check for an empty log further down covers just the
    // getters called from here on.
    g.tw.log().clear();
    auto& cars = *g.manager->carFactory;
    auto& robots = *g.manager->robotFactory;
    for (const auto& [key, car] : cars.controllers()) {
        EXPECT_GT(car->getCarSpecsStruct().speed, 0) << key;
        EXPECT_GE(car->getPrice(), 0) << key;
        EXPECT_FALSE(car->carModel().carName.empty()) << key;
    }
    for (const auto& [key, robot] : robots.controllers()) {
        EXPECT_GT(robot->getCarSpecsStruct().energy, 0) << key;
        EXPECT_GE(robot->getPrice(), 0) << key;
    }
    std::set<std::string> sections;
    for (const auto& [key, level] : g.manager->levelFactory->controllers()) {
        EXPECT_FALSE(level->getLevelName().empty()) << key;
        EXPECT_GT(level->getLevelReward(), 0) << key;
        // The results of these three calls are dropped on purpose. They are made for the log line
        // that a missing figure would leave.
        level->getLevelCost();
        level->getAiNumber();
        level->getMaxScore();
        // A set, so levels that share a section count once and the size is the number of different
        // sections.
        sections.insert(level->getSectionNumber());
    }
    EXPECT_GE(sections.size(), 2u);
    // The message after the check is built only on failure, when there is at least one line, so
    // front() is not called on an empty log.
    EXPECT_TRUE(g.tw.log().lines().empty()) << "every figure is present: " << g.tw.log().lines().front().text;
    // a new player can buy a level at once and, after a few rewards, the next car
    EXPECT_TRUE(g.manager->levelFactory->isThereALevelThatCanBeBought());
    // Limits the gap and not the price: with 1000 coins at the start, the next car may cost at
    // most 2000.
    EXPECT_LE(cars.getNextLockedCar()->getPrice() - g.state().getCurrentCoins(), 1000);
}

// A catalogue and state written by the test, to reach the corners of the load.
struct CustomFiles : ::testing::Test {
    // The read-only folder starts without the two property lists, so a test has to call ship()
    // before it loads.
    GarageWorld g{false};
    std::shared_ptr<Table> state = Table::create();
    std::shared_ptr<Table> catalogue = Table::create();

    // Starts from the shipped tables, so a test states just what it changes and the rest stays
    // valid for the load.
    CustomFiles() {
        state = readPlistFile(shippedAssets() / "GameStateData.plist");
        catalogue = readPlistFile(shippedAssets() / "StaticData.plist");
    }
    // Edits to the two tables stay in memory until this writes them out. It replaces both files,
    // so it belongs after the last edit and before the load.
    void ship() {
        writeFile(g.tw.dataDir() / "GameStateData.plist", plistText(*state));
        writeFile(g.tw.dataDir() / "StaticData.plist", plistText(*catalogue));
    }
};

TEST_F(CustomFiles, UnlockedTextTrueInAnyLetterCaseUnlocksAndAnythingElseLocks) {
    auto unlocked = state->getTable("unlockedLevels");
    unlocked->set("0-1", "TRUE");
    // The blanks around the word are part of the case: they must not keep the level locked.
    unlocked->set("0-2", " True ");
    unlocked->set("0-3", "false");
    // A word that also means agreement is still not "true", so the level stays locked.
    unlocked->set("0-4", "yes");
    ship();
    ASSERT_TRUE(g.load());
    auto& levels = *g.manager->levelFactory;
    EXPECT_TRUE(levels.getLevelModelControllerForKey("0-1")->getIfUnlocked());
    EXPECT_TRUE(levels.getLevelModelControllerForKey("0-2")->getIfUnlocked());
    EXPECT_FALSE(levels.getLevelModelControllerForKey("0-3")->getIfUnlocked());
    EXPECT_FALSE(levels.getLevelModelControllerForKey("0-4")->getIfUnlocked());
    EXPECT_FALSE(levels.getLevelModelControllerForKey("0-5")->getIfUnlocked()) << "absent stays locked";
}

TEST_F(CustomFiles, BoughtCarGetsOneUpgradeTextPerGroupAndAnUnboughtCarNone) {
    auto upgraded = state->getTable("upgradedCars");
    auto bought = Table::create();
    // Group name and number are joined into one text, so "Engine" with "2" is expected as
    // "Engine2".
    bought->set("Engine", "2");
    bought->set("Tyres", "1");
    upgraded->set("vehicle_0", bought);
    auto notOwned = Table::create();
    notOwned->set("Engine", "3");
    // vehicle_1 has an upgrade on record but is missing from "isBought", so the record must have
    // no effect.
    upgraded->set("vehicle_1", notOwned);
    // The opposite case: vehicle_2 is owned but its upgrade table is empty, which must give an
    // empty list and no error.
    upgraded->set("vehicle_2", Table::create());
    state->getTable("isBought")->set("vehicle_2", "vehicle_2");
    ship();
    ASSERT_TRUE(g.load());
    auto& cars = *g.manager->carFactory;
    EXPECT_EQ(cars.getCarModelControllerForKey("vehicle_0")->carModel().upgradesBought,
              (std::vector<std::string>{"Engine2", "Tyres1"}));
    EXPECT_TRUE(cars.getCarModelControllerForKey("vehicle_1")->carModel().upgradesBought.empty());
    EXPECT_TRUE(cars.getCarModelControllerForKey("vehicle_2")->carModel().upgradesBought.empty());
    EXPECT_TRUE(cars.getIfCarIsBought("vehicle_2"));
}

TEST_F(CustomFiles, BrokenCatalogueEntriesAreErrorLinesAndSkipped) {
    // Removes the whole section. The robot factory then stays empty while cars and levels still
    // load.
    catalogue->remove("Robots");
    auto cars = catalogue->getTable("Cars")->getList("allCars");
    // A deep copy, so the list holds two separate records with the same key.
    cars->append(cars->getTable(1)->deepCopy()); // vehicle_1 twice
    // The six shipped cars have positions 0 to 5 and the repeated one 6, so this text is the
    // "entry 7" of the log line.
    cars->append("not a record");
    auto broken = cars->getTable(0)->getTable("Upgrades")->getList("Engine")->getTable(0)->getTable("stats");
    // The first character is taken as the sign and the rest as the number: "52" gives minus 2,
    // which is the -2.0 checked below.
    broken->set("grip", "52");    // a digit first: the rest is read as minus
    broken->set("weight", "+kg"); // not a number
    ship();
    ASSERT_TRUE(g.load());
    // Eight entries in the list, less the repeated key and the one that is not a record, leave six
    // cars.
    EXPECT_EQ(g.manager->carFactory->count(), 6u);
    EXPECT_EQ(g.manager->robotFactory->count(), 0u);
    EXPECT_GE(g.manager->levelFactory->count(), 6u);
    const auto& log = g.tw.log();
    EXPECT_TRUE(log.containsFragment("no \"Robots\" list"));
    EXPECT_TRUE(log.containsFragment("key \"vehicle_1\" appears twice"));
    EXPECT_TRUE(log.containsFragment("entry 7 is not a record"));
    EXPECT_TRUE(log.containsFragment("stat \"weight\" holds \"+kg\""));
    auto& stats = g.manager->carFactory->getCarModelControllerForKey("vehicle_0")
                      ->carModel()
                      .allUpgradeModelGroups[0]
                      .upgrades()[0]
                      .upgradeValues;
    EXPECT_FLOAT_EQ(stats.at("grip"), -2.0f);
    // A stat that cannot be read is left out altogether and not stored as 0.
    EXPECT_FALSE(stats.contains("weight"));
}

// --- damaged state files

struct DamagedState : ::testing::Test {
    // After the constructor the file holds 1300, ".previous" 1500 and ".previous.2" the shipped
    // 1000. The tests tell from the coin count which copy was used.
    GarageWorld g;
    DamagedState() {
        EXPECT_TRUE(g.load());
        g.state().addToCoins(500);  // 1500, and the shipped 1000 becomes the previous copy
        g.state().addToCoins(-200); // 1300; previous copy 1500
    }
    std::string previousPath() const { return g.statePath().string() + ".previous"; }
    // Writes the file directly and not through a save, so the earlier copies do not move along.
    // The log is cleared before the restart so that it holds lines of the new run. The caller
    // still has to call load().
    void restartWith(const std::string& stateText) {
        writeFile(g.statePath(), stateText);
        g.tw.log().clear();
        g.restart();
    }
};

TEST_F(DamagedState, AFileThatIsNotAPlistIsKeptAsideAndThePreviousCopyIsUsed) {
    std::string broken = readFile(g.statePath()).substr(0, 200); // cut short, as a full disk might
    restartWith(broken);
    ASSERT_TRUE(g.load()) << "the game still starts";
    // 1500 and not 1300: falling back to the previous copy costs the player the last change, here
    // the 200 spent.
    EXPECT_EQ(g.state().getCurrentCoins(), 1500);
    const std::string unusable = "Game state file " + g.statePath().string() + " cannot be used: ";
    int errorLines = 0;
    for (const auto& entry : g.tw.log().lines()) {
        // The && binds tighter than the ?:, so a line counts when it is an error and also starts
        // with the expected text.
        errorLines += entry.level == engine::LogLevel::Error && entry.text.starts_with(unusable) ? 1 : 0;
    }
    EXPECT_EQ(errorLines, 1) << "one error line naming the file and the problem";
    EXPECT_TRUE(g.tw.log().containsFragment("Game state restored from its previous copy"));
    EXPECT_EQ(countStartingWith(g.tw.persistentDir(), "GameStateData.plist.damaged-"), 1);
    // the damaged bytes are kept for inspection, and the file in place is whole again
    for (const auto& name : folderNames(g.tw.persistentDir())) {
        if (name.starts_with("GameStateData.plist.damaged-")) {
            EXPECT_EQ(readFile(g.tw.persistentDir() / name), broken);
        }
    }
    // The restored state is already back in the file, without waiting for the player's next
    // change.
    EXPECT_EQ(readPlistFile(g.statePath())->getInteger("money"), 1500);
    EXPECT_EQ(g.manager->carFactory->count(), 6u);
}

TEST_F(DamagedState, AFileMissingWhatTheGameNeedsIsDamagedToo) {
    struct Case {
        const char* missing;
        const char* reason;
    };
    // The cases share one world. Each round reads the file that the round before had restored, so
    // just the one key removed here is missing from it.
    for (const Case& c :
         {Case{"isBought", "no \"isBought\" table"}, Case{"upgradedRobots", "no \"upgradedRobots\""},
          Case{"money", "no whole number under \"money\""},
          Case{"equippedRobot", "no text under \"equippedRobot\""}}) {
        SCOPED_TRACE(c.missing);
        auto table = readPlistFile(g.statePath());
        table->remove(c.missing);
        restartWith(plistText(*table));
        ASSERT_TRUE(g.load());
        // restartWith() cleared the log, so the reason was given in this round and not in an
        // earlier one.
        EXPECT_TRUE(g.tw.log().containsFragment(c.reason));
        EXPECT_TRUE(g.state().getEquippedRobotKey(false).has_value());
        EXPECT_TRUE(g.state().getCurrentCoins() > 0);
    }
}

TEST_F(DamagedState, WithoutASoundPreviousCopyTheShippedCopyIsUsedAndWithoutThatAFreshState) {
    writeFile(previousPath(), "not a plist");
    // The fixture's two changes left a sound second copy with 1000 coins. If it stayed, the load
    // would take it, and the coin count could not tell it from the shipped copy, which also holds
    // 1000.
    writeFile(previousPath() + ".2", "not a plist either");
    // An empty file is treated as damaged, not as a first start.
    restartWith("");
    ASSERT_TRUE(g.load());
    EXPECT_TRUE(g.tw.log().containsFragment("previous game state copy"));
    EXPECT_TRUE(g.tw.log().containsFragment("Game state restored from the shipped copy"));
    EXPECT_EQ(g.state().getCurrentCoins(), 1000);

    writeFile(previousPath(), "not a plist");
    // Parses without error but holds an empty table, so the shipped copy is refused for its
    // missing content and only a fresh state is left.
    writeFile(g.tw.dataDir() / "GameStateData.plist", "<plist><dict/></plist>");
    restartWith("garbage");
    ASSERT_TRUE(g.load());
    EXPECT_TRUE(g.tw.log().containsFragment("Game state restored from a fresh state"));
    // Passing true gives the bare number, where false gives the full key such as "vehicle_0".
    EXPECT_EQ(g.state().getEquippedCarKey(true), "0");
    EXPECT_TRUE(g.manager->carFactory->getIfCarIsBought("vehicle_0"));
    EXPECT_TRUE(g.manager->levelFactory->getLevelModelControllerForKey("0-0")->getIfUnlocked());
    EXPECT_TRUE(readPlistFile(g.statePath())->getTable("isBought"));
}

// --- table access and saving

TEST(HashTableDBTest, AbsentKeyAnswersNoneWithOneLogLine) {
    engine::LogCapture log;
    auto table = Table::create();
    table->set("money", 5);
    EXPECT_EQ(game::HashTableDB::getValueForKey(table, "money"), kits::plist::Value(5));
    EXPECT_FALSE(game::HashTableDB::getValueForKey(table, "fuel").has_value());
    // A null table is answered like an absent key: no value, one log line and no crash.
    EXPECT_FALSE(game::HashTableDB::getValueForKey(std::shared_ptr<Table>(), "fuel").has_value());
    // The missing blank before "not" is part of the text the game logs, and the match is on that
    // exact text.
    EXPECT_EQ(log.count("Key : fuelnot found when parsing some table"), 2);
    EXPECT_EQ(log.lines().size(), 2u);

    game::HashTableDB::printHashTable(table);
    EXPECT_TRUE(log.contains("money   5"));
    game::HashTableDB::printHashTable(nullptr);
    game::HashTableDB::printArrayList(nullptr);
    // Two lines from the failed lookups and one for "money": printing a null table or list adds
    // none.
    EXPECT_EQ(log.lines().size(), 3u);

    auto list = kits::plist::List::create();
    list->append("vehicle_0");
    list->append(7);
    game::HashTableDB::printArrayList(list);
    ASSERT_EQ(log.lines().size(), 5u) << "one line per element";
    EXPECT_EQ(log.lines()[3].text, "vehicle_0");
    EXPECT_EQ(log.lines()[4].text, "7");
}

TEST(GarageSaveTest, SavedTableReadsBackEqualAndThePreviousFileIsKeptBesideIt) {
    GarageWorld g;
    ASSERT_TRUE(g.load());
    auto& table = *g.handler->gameStateTable;
    table.set("money", -42);
    table.set("speedBoost", 1.5f);
    // A real without a fraction is the risky case: if it were written as a plain 2, it would read
    // back as an integer and the tables would differ.
    table.set("wholeReal", 2.0f);
    const std::string before = readFile(g.statePath());
    ASSERT_TRUE(g.handler->saveGameState(table));
    EXPECT_EQ(*readPlistFile(g.statePath()), table) << "same keys, values and element types";
    EXPECT_EQ(readFile(g.statePath().string() + ".previous"), before);
    // These three bytes are the UTF-8 byte order mark, which a saved file must begin with.
    EXPECT_EQ(readFile(g.statePath()).substr(0, 3), "\xEF\xBB\xBF");
}

TEST(GarageSaveTest, AFailedSaveAnswersFalseWithAnErrorLineAndKeepsTheFile) {
    GarageWorld g;
    ASSERT_TRUE(g.load());
    const std::string before = readFile(g.statePath());
    // Works on a copy, so the unwritable text does not get into the table the running game holds.
    auto table = g.handler->gameStateTable->deepCopy();
    // The length is given because a plain literal would end at the zero character and leave just
    // "a", which can be written.
    table->set("name", std::string("a\0b", 3)); // cannot be written
    EXPECT_FALSE(g.handler->saveGameState(*table));
    EXPECT_TRUE(g.tw.log().containsFragment("Game state not saved: "));
    EXPECT_EQ(readFile(g.statePath()), before);
}

TEST(GlobalGameManagerTest, TutorialFlagIsSetOnAFreshInstallUntilCompleted) {
    GarageWorld g;
    EXPECT_TRUE(g.manager->isTutorialLevel);
    EXPECT_FALSE(game::GlobalGameManager::getIfTutorialDone());
    EXPECT_EQ(g.manager->carFactory->count(), 0u) << "empty until the load";
    // The state table does not exist until a load has filled it, so code that runs earlier must
    // expect null here.
    EXPECT_EQ(g.state().stateTable(), nullptr);
    g.manager->tutorialCompleted();
    EXPECT_FALSE(g.manager->isTutorialLevel);
    g.restart();
    // The restart places a new manager, so the cleared flag must come from stored data and not
    // from the old object.
    EXPECT_FALSE(g.manager->isTutorialLevel);
    EXPECT_TRUE(game::GlobalGameManager::getIfTutorialDone());
}

TEST(GlobalGameManagerTest, LoadAllGameDataRunsTheWholeLoad) {
    GarageWorld g;
    bool done = false;
    g.handler->myDelegate = [&] { done = true; };
    g.manager->startRoutine(g.manager->loadAllGameData());
    // Covers the load itself and the 5-second hold before the callback runs.
    g.tw.advance(6.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(g.state().getCurrentCoins(), 1000);
    // The fixture created this object under the name "handler", so the new name shows that the
    // load renames it.
    EXPECT_EQ(g.handler->gameObject()->name(), "GlobalDataHandler");
}

} // namespace
