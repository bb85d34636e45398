/*
 * Runs the car, robot and level factories against small catalogues made up by each test. A test
 * fills the fixture's lists with records, then load() writes them and the game state as plist
 * files and waits for the manager to be ready; after that the factories are queried and items
 * bought. Effects are checked in three places: the factories' answers, the state file on disk and
 * the analytics events collected by an observer. The last test needs no world and covers the
 * parsing of upgrade texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/GenericUpgradeGroupModel.h"
#include "game/services/ZunAnalyticsManager.h"
#include "tests/game/data/GarageDataFixture.h"

using namespace garage_test;
using kits::plist::List;
using kits::plist::Table;

namespace {

std::shared_ptr<Table> carRecord(int index, int price) {
    auto record = Table::create();
    record->set("key", "vehicle_" + std::to_string(index));
    record->set("name", "Car " + std::to_string(index));
    record->set("price", price);
    // Speed grows with the index, so record 0 has 40 and record 1 has 41, while grip and
    // acceleration are the same for all cars.
    record->set("speed", 40 + index);
    record->set("grip", 30);
    record->set("acceleration", 20);
    return record;
}

std::shared_ptr<Table> robotRecord(int index, int price) {
    auto record = Table::create();
    record->set("key", "robot_" + std::to_string(index));
    record->set("name", "Robot " + std::to_string(index));
    record->set("price", price);
    // The four figures differ from one another, so one read into the wrong field shows up in the
    // specs test.
    record->set("energy", 10);
    record->set("ammo", 20);
    record->set("fireRate", 30);
    record->set("speed", 40);
    return record;
}

std::shared_ptr<Table> levelRecord(const std::string& cost) {
    auto record = Table::create();
    record->set("levelName", "Level costing " + cost);
    // The cost is stored as text, unlike the integer prices of cars and robots, yet getLevelCost()
    // is expected to give a number: "2500" reads as 2500.
    record->set("levelCost", cost);
    record->set("levelReward", 100);
    record->set("levelAiNumber", 3);
    record->set("levelScoreRequired", 900);
    return record;
}

// A world with a catalogue and state of the test's own, and analytics being watched.
struct Catalogue : ::testing::Test {
    GarageWorld g{false};
    // The shipped state serves as the base, so tables that the tests do not mention are still
    // there; only ownership and money are replaced.
    std::shared_ptr<Table> state = readPlistFile(shippedAssets() / "GameStateData.plist");
    std::shared_ptr<List> cars = List::create();
    std::shared_ptr<List> robots = List::create();
    std::shared_ptr<Table> levels = Table::create();
    std::vector<game::AnalyticsEvent> events;

    Catalogue() {
        auto* analytics =
            engine::GameObject::create("ZunAnalyticsManager")->addComponent<game::ZunAnalyticsManager>();
        // Attached before any test buys something, so that events holds every report from the
        // first purchase on and its size can be used as a count.
        analytics->setObserver([this](const game::AnalyticsEvent& e) { events.push_back(e); });
        // Items owned in the shipped state would otherwise count as bought in the tests on
        // affordable items.
        state->getTable("isBought")->clear();
    }
    // Records must be added before this call, since the lists are turned into text here and
    // anything appended later is not in the file. It returns void because ASSERT_TRUE can only be
    // used in such a function.
    void load(int coins) {
        state->set("money", coins);
        auto catalogue = Table::create();
        auto carTable = Table::create();
        carTable->set("allCars", cars);
        catalogue->set("Cars", carTable);
        auto robotTable = Table::create();
        robotTable->set("allRobots", robots);
        catalogue->set("Robots", robotTable);
        catalogue->set("Levels", levels);
        writeFile(g.tw.dataDir() / "StaticData.plist", plistText(*catalogue));
        writeFile(g.tw.dataDir() / "GameStateData.plist", plistText(*state));
        ASSERT_TRUE(g.loadUntilReady());
    }
    game::CarFactory& carFactory() { return *g.manager->carFactory; }
    game::RobotFactory& robotFactory() { return *g.manager->robotFactory; }
    game::LevelFactory& levelFactory() { return *g.manager->levelFactory; }
    // Joins the three parts of the newest event with bars, so one comparison checks them all;
    // "(none)" stands for no event yet.
    std::string lastEvent() const {
        if (events.empty()) {
            return "(none)";
        }
        const auto& e = events.back();
        return e.eventName + "|" + e.parameterName + "|" + e.value;
    }
};

TEST_F(Catalogue, FactoriesOrderKeysAsTextSoTenSortsBetweenOneAndTwo) {
    // The order of insertion differs from the expected one, so the factories have to do the
    // sorting. As text, "vehicle_10" comes before "vehicle_2" because '1' is less than '2' at the
    // first differing character.
    for (int index : {2, 10, 0, 1}) {
        cars->append(carRecord(index, 100));
        robots->append(robotRecord(index, 100));
    }
    load(0);
    std::vector<std::string> carKeys, robotKeys;
    // The index past the last model gives null, which ends the loop.
    for (int i = 0; auto* c = carFactory().getCarModelByIndex(i); ++i) {
        carKeys.push_back(c->carModel().carKey);
    }
    for (int i = 0; auto* r = robotFactory().getCarModelByIndex(i); ++i) {
        robotKeys.push_back(r->carModel().key);
    }
    EXPECT_EQ(carKeys, (std::vector<std::string>{"vehicle_0", "vehicle_1", "vehicle_10", "vehicle_2"}));
    EXPECT_EQ(robotKeys, (std::vector<std::string>{"robot_0", "robot_1", "robot_10", "robot_2"}));
    EXPECT_EQ(carFactory().getCarModelByIndex(4), nullptr);
    EXPECT_EQ(carFactory().getCarModelByIndex(-1), nullptr);
    // The number is taken from the key's text, not from a look-up: vehicle_7 is not in this
    // catalogue and still gives 7, while its controller is null.
    EXPECT_EQ(game::CarFactory::getIndex("vehicle_7"), 7);
    EXPECT_EQ(game::RobotFactory::getIndex("robot_12"), 12);
    EXPECT_EQ(carFactory().getCarModelControllerForKey("vehicle_7"), nullptr);
    EXPECT_FALSE(carFactory().getIfCarIsBought("vehicle_7"));
}

TEST_F(Catalogue, AffordableAndNextLockedItemsAgainstTheCoins) {
    cars->append(carRecord(0, 100));
    cars->append(carRecord(1, 500));
    robots->append(robotRecord(0, 100));
    robots->append(robotRecord(1, 500));
    load(300);
    // With 300 coins the item priced 100 can be bought and the one priced 500 cannot. The flag
    // picks what is returned: true gives the key, false the display name.
    EXPECT_EQ(carFactory().isThereACarThatCanBeBought(true), "vehicle_0");
    EXPECT_EQ(carFactory().isThereACarThatCanBeBought(false), "Car 0");
    EXPECT_EQ(carFactory().getNextLockedCar(), carFactory().getCarModelControllerForKey("vehicle_1"));
    EXPECT_EQ(robotFactory().isThereARobotThatCanBeBought(false), "Robot 0");
    EXPECT_EQ(robotFactory().getNextLockedRobot(), robotFactory().getCarModelControllerForKey("robot_1"));

    g.state().addToCoins(200); // exactly 500: the car priced 500 is still the next one (0 to go)
    EXPECT_EQ(carFactory().getNextLockedCar(), carFactory().getCarModelControllerForKey("vehicle_1"));
    // At 501 coins the price minus the coins is -1, so no item is still out of reach and the
    // result is null, although neither car has been bought.
    g.state().addToCoins(1);
    EXPECT_EQ(carFactory().getNextLockedCar(), nullptr);

    carFactory().buyThisCar("vehicle_0");
    carFactory().buyThisCar("vehicle_1");
    EXPECT_FALSE(carFactory().isThereACarThatCanBeBought(true).has_value()) << "everything owned";
}

TEST_F(Catalogue, BuyingReportsTheEventRecordsOwnershipAndAgainForAnOwnedItem) {
    cars->append(carRecord(0, 100));
    robots->append(robotRecord(3, 100));
    load(1000);
    carFactory().buyThisCar("vehicle_0");
    EXPECT_EQ(lastEvent(), "Buy|Car Purchse|vehicle_0");
    EXPECT_TRUE(carFactory().getIfCarIsBought("vehicle_0"));
    EXPECT_EQ(readPlistFile(g.statePath())->getTable("isBought")->getText("vehicle_0"), "vehicle_0");
    EXPECT_EQ(g.state().getCurrentCoins(), 1000) << "the caller pays";

    // With the file deleted, its return proves that buying an owned car writes the state again as
    // well as reporting a second event.
    std::filesystem::remove(g.statePath());
    carFactory().buyThisCar("vehicle_0");
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(g.statePath()));
    EXPECT_TRUE(carFactory().getIfCarIsBought("vehicle_0"));

    robotFactory().buyThisCar("robot_3");
    EXPECT_EQ(lastEvent(), "Unlocked|RobotUnlocked|robot_3");
    EXPECT_TRUE(g.state().isItemBought("robot_3"));

    // The count stays at 3: two reports for vehicle_0 and one for robot_3. Cars are looked up
    // before they are reported, whereas levels are reported first.
    carFactory().buyThisCar("vehicle_9");
    EXPECT_EQ(events.size(), 3u) << "an unknown key reports nothing";
}

TEST_F(Catalogue, SpecsAreReadFromTheRecordAndAMissingFigureIsZeroWithALogLine) {
    cars->append(carRecord(0, 100));
    auto partial = robotRecord(0, 100);
    partial->remove("ammo");
    robots->append(partial);
    load(0);
    auto specs = carFactory().getCarModelByIndex(0)->getCarSpecsStruct();
    // The record has no engine entry; the expected engine figure equals the speed, 40 + 0 = 40.
    EXPECT_FLOAT_EQ(specs.engine, 40);
    EXPECT_FLOAT_EQ(specs.speed, 40);
    EXPECT_FLOAT_EQ(specs.grip, 30);
    EXPECT_FLOAT_EQ(specs.acceleration, 20);
    EXPECT_FLOAT_EQ(carFactory().getCarModelByIndex(0)->carSpecs.grip, 30);
    auto robotSpecs = robotFactory().getCarModelByIndex(0)->getCarSpecsStruct();
    EXPECT_FLOAT_EQ(robotSpecs.energy, 10);
    EXPECT_FLOAT_EQ(robotSpecs.ammo, 0);
    EXPECT_FLOAT_EQ(robotSpecs.fireRate, 30);
    EXPECT_TRUE(g.tw.log().contains("Key : ammonot found when parsing some table"));
}

TEST_F(Catalogue, LevelsOrderByKeyReadTheirFiguresAndUnlock) {
    // Sections and levels are inserted out of order. Their keys are joined as section-level and
    // sorted as text, which puts "1-10" between "1-1" and "1-2".
    for (const char* section : {"2", "1"}) {
        auto levelsOfSection = Table::create();
        for (const char* level : {"10", "2", "1"}) {
            levelsOfSection->set(level, levelRecord("2500"));
        }
        levels->set(section, levelsOfSection);
    }
    auto withItem = levelRecord("300");
    withItem->set("levelItemReq", "vehicle_2");
    levels->getTable("1")->set("3", withItem);
    load(400);
    std::vector<std::string> keys;
    for (const auto& [key, controller] : levelFactory().controllers()) {
        keys.push_back(key);
        EXPECT_EQ(controller->getKey(), key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"1-1", "1-10", "1-2", "1-3", "2-1", "2-10", "2-2"}));

    auto* level = levelFactory().getLevelModelControllerForKey("1-2");
    EXPECT_EQ(level->getLevelCost(), 2500);
    EXPECT_EQ(level->getLevelReward(), 100);
    EXPECT_EQ(level->getAiNumber(), 3);
    EXPECT_EQ(level->getMaxScore(), 900);
    EXPECT_EQ(level->getSectionNumber(), "1");
    // Emptied so that lines logged earlier do not count. A missing item requirement is normal and
    // must stay silent, unlike the missing ammo figure of a robot.
    g.tw.log().clear();
    EXPECT_FALSE(level->getItemKey().has_value());
    EXPECT_TRUE(g.tw.log().lines().empty()) << "no log line for a level without a required item";
    EXPECT_EQ(levelFactory().getLevelModelControllerForKey("1-3")->getItemKey(), "vehicle_2");
    // Of all the levels only 1-3, at 300, is within the 400 coins; the others cost 2500. Once it
    // is unlocked, nothing is left to offer.
    EXPECT_EQ(levelFactory().isThereALevelThatCanBeBought(), "Level costing 300");

    levelFactory().unlockThisLevel("1-3");
    EXPECT_EQ(lastEvent(), "Inapp|LevelUnlocked|1-3");
    EXPECT_TRUE(levelFactory().getLevelModelControllerForKey("1-3")->getIfUnlocked());
    EXPECT_EQ(readPlistFile(g.statePath())->getTable("unlockedLevels")->getText("1-3"), "true");
    EXPECT_FALSE(levelFactory().isThereALevelThatCanBeBought().has_value());

    levelFactory().unlockThisLevel("9-9");
    EXPECT_EQ(lastEvent(), "Inapp|LevelUnlocked|9-9") << "reported before the look-up";
    EXPECT_TRUE(g.tw.log().containsFragment("Level \"9-9\" is not in the catalogue"));

    // the unlock survives a restart
    g.restart();
    ASSERT_TRUE(g.loadUntilReady());
    EXPECT_TRUE(g.manager->levelFactory->getLevelModelControllerForKey("1-3")->getIfUnlocked());
}

TEST(UpgradeTextTest, SignedStatTextsParseByTheirFirstCharacter) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // A leading '+' gives the rest its plain value, and any other first character is dropped and
    // the rest negated: "53" becomes -3 and "x4" becomes -4. The rest must be a complete number,
    // so "5", with nothing after its first character, and "+1.5kg", with trailing letters, give no
    // value. Both classes have their own parser and must agree on each case.
    for (const Case& c : {Case{"+2.5", 2.5f}, Case{"-1", -1.0f}, Case{"5", std::nullopt}, Case{"53", -3.0f},
                          Case{"x4", -4.0f}, Case{"+", std::nullopt}, Case{"", std::nullopt},
                          Case{"+abc", std::nullopt}, Case{"+1.5kg", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::GenericUpgradeModel::parseThisString(c.text), c.value);
        EXPECT_EQ(game::GenericUpgradeGroupModel::parseThisString(c.text), c.value);
    }
}

} // namespace
