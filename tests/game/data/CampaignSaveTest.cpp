/*
 * Checks the campaign save from first start to repair. GameDataHandler takes authored data and,
 * while it is being created, either loads the GameState text from PlayerPrefs or writes the
 * authored data there; GameManager on the same object then reads and updates the handler's data.
 * Tests therefore prepare the stored text first, place the registry second, and compare three
 * things: the data in memory, the text in the store and the count of Saved log lines. The rest
 * covers which manager counts as the instance and whether the shipped campaign data is sound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/campaign/CampaignData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StoreNotices.h"
#include "engine/testing/TestWorld.h"
#include "game/data/GameDataHandler.h"
#include "game/data/GameManager.h"

using namespace engine;
using engine::testing::TestWorld;
using game::GameData;
using game::GameDataHandler;
using game::GameManager;

namespace {

// A small campaign with figures that are easy to tell apart.
GameData smallCampaign() {
    GameData g;
    // Level i has 2 + i enemies and its number in the title, picture and objective, so a value
    // taken from the wrong level shows up. Just the first level starts unlocked.
    for (int i = 0; i < 3; ++i) {
        game::LevelModelFly l;
        l.levelTitle = "L" + std::to_string(i);
        l.totalEnemies = 2 + i;
        l.imageLink = "Pic" + std::to_string(i);
        l.objective = "Clear area " + std::to_string(i);
        l.locked = i > 0;
        g.data.levelModel.push_back(l);
    }
    // The last level opens nothing after it. A short save is recognised as outgrown by this flag
    // when more levels have been authored since.
    g.data.levelModel.back().unlockNextOnSucces = false;
    // Three robots but two bikes, so index 2 is valid for one list and out of range for the other.
    // 0.1 has no exact binary form, which lets the format test see whether the short decimal is
    // written.
    g.data.robotModel = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0.6f, 0.7f, 0.8f, 0.9f}};
    g.data.bikeModel = {{0.2f, 0.3f, 0.4f, 0.5f}, {0.9f, 0.8f, 0.7f, 0.6f}};
    return g;
}

// The registry as the menu scene holds it: handler and manager on one object.
struct Registry {
    // Plain pointers into the world: the holder object owns both components, and they dangle once
    // it is destroyed or the world restarts.
    GameDataHandler* handler;
    GameManager* manager;
};

// The handler is added before the manager that answers from its data. Loading or first saving has
// already happened when this returns, so any stored text must be set beforehand. The name lets a
// test place several registries side by side.
Registry placeRegistry(const GameData& authored, const std::string& name = "GameManager") {
    GameObject* holder = GameObject::create(name);
    auto* handler = holder->addComponent<GameDataHandler>(authored);
    auto* manager = holder->addComponent<GameManager>();
    return {handler, manager};
}

// Reads the store itself, so that tests see what was really written and not the data still in
// memory.
std::string savedText() {
    return PlayerPrefs::getString("GameState");
}

} // namespace

TEST(CampaignSaveTest, FirstStartWritesTheAuthoredDataOnceAndLogsSaved) {
    TestWorld tw;
    const GameData authored = smallCampaign();
    // Without a stored key the handler takes the first-start path; a leftover save would turn this
    // into a loading test.
    ASSERT_FALSE(PlayerPrefs::hasKey("GameState"));
    Registry r = placeRegistry(authored);
    // written during creation, before any frame
    EXPECT_EQ(tw.log().count("Saved"), 1);
    // Reading the text back and comparing it whole shows that nothing is lost on the way out or
    // in.
    auto read = Json::read<GameData>(savedText());
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read, authored);
    // Running frames must not write again: the single save belongs to creation.
    tw.frames(5);
    EXPECT_EQ(tw.log().count("Saved"), 1);
    EXPECT_EQ(r.handler->gameData, authored);
}

TEST(CampaignSaveTest, SaveTextHasTheMembersTypesAndOrderOfTheFormat) {
    TestWorld tw;
    GameData authored = smallCampaign();
    authored.data.levelModel[0].imageLink.clear(); // an absent text is written as ""
    placeRegistry(authored);
    auto parsed = Json::parse(savedText());
    ASSERT_TRUE(parsed.ok());
    const Json::Value& root = *parsed;

    // Lists the keys in the order the object yields them. Comparing that list whole makes a
    // missing, extra or reordered member fail.
    auto keysOf = [](const Json::Value& object) {
        std::vector<std::string> keys;
        for (const auto& item : object.items())
            keys.push_back(item.key());
        return keys;
    };
    EXPECT_EQ(keysOf(root), std::vector<std::string>{"data"});
    EXPECT_EQ(keysOf(root["data"]), (std::vector<std::string>{"levelModel", "robotModel", "bikeModel"}));
    const Json::Value& level = root["data"]["levelModel"][0];
    EXPECT_EQ(keysOf(level), (std::vector<std::string>{"levelTitle", "levelDescription", "totalEnemies",
                                                       "maxInWaves", "playerType", "locked",
                                                       "unlockNextOnSucces", "imageLink", "objective"}));
    // Checks the stored type and not just the value: a count written as 2.0 or a flag written as 0
    // would fail here.
    EXPECT_TRUE(level["totalEnemies"].is_number_integer());
    EXPECT_TRUE(level["maxInWaves"].is_number_integer());
    EXPECT_TRUE(level["locked"].is_boolean());
    EXPECT_TRUE(level["unlockNextOnSucces"].is_boolean());
    EXPECT_EQ(level["imageLink"], "");
    EXPECT_EQ(level["levelDescription"], "");
    EXPECT_EQ(keysOf(root["data"]["robotModel"][0]),
              (std::vector<std::string>{"health", "healthRecovery", "stamina", "staminaRecovery"}));
    EXPECT_EQ(keysOf(root["data"]["bikeModel"][0]),
              (std::vector<std::string>{"acceleration", "brakingPower", "topSpeed", "handling"}));
    // figures are written as the decimals they were authored as
    EXPECT_NE(savedText().find("\"health\":0.1,"), std::string::npos) << savedText();
}

TEST(CampaignSaveTest, UpdateRobotIsSavedBeforeItReturnsAndSurvivesARestart) {
    TestWorld tw;
    const GameData authored = smallCampaign();
    Registry r = placeRegistry(authored);
    tw.frames(2);
    // A copy, so the stored robot stays unchanged until UpdateRobot is called.
    game::RobotModelFly stronger = *r.manager->GetRobot(2);
    stronger.health = 0.95f;
    r.manager->UpdateRobot(2, stronger);
    // One line from the first start and one from the update.
    EXPECT_EQ(tw.log().count("Saved"), 2);
    EXPECT_FLOAT_EQ(Json::read<GameData>(savedText())->data.robotModel[2].health, 0.95f);

    // The restart keeps the stored preferences but begins a new log, so the count below starts
    // from zero. The pointers in r belong to the world before it, hence the second registry.
    tw.restart();
    Registry again = placeRegistry(authored);
    EXPECT_EQ(tw.log().count("Saved"), 0); // a save exists: loaded, not rewritten
    ASSERT_NE(again.manager->GetRobot(2), nullptr);
    EXPECT_FLOAT_EQ(again.manager->GetRobot(2)->health, 0.95f);
    // The neighbouring robot keeps its authored 0.5, so the update touched one entry.
    EXPECT_FLOAT_EQ(again.manager->GetRobot(1)->health, 0.5f);
}

TEST(CampaignSaveTest, GetLevelAnswersTheStoredObjectWhichIsSavedByTheNextUpdateOfAnyKind) {
    TestWorld tw;
    Registry r = placeRegistry(smallCampaign());
    game::LevelModelFly* second = r.manager->GetLevel(1);
    ASSERT_NE(second, nullptr);
    // Same address, not an equal copy: callers of GetLevel can change the campaign data directly.
    EXPECT_EQ(second, &r.handler->gameData.data.levelModel[1]);
    // Changes memory alone. The stored text still says locked until some update writes the data.
    second->locked = false;
    EXPECT_FALSE(r.manager->GetLevel(1)->locked);
    EXPECT_TRUE(Json::read<GameData>(savedText())->data.levelModel[1].locked); // not saved yet

    // An update writes the complete data, so saving a bike also carries the pending level unlock
    // into the store.
    r.manager->UpdateBike(0, {1.f, 1.f, 1.f, 1.f});
    auto saved = Json::read<GameData>(savedText());
    EXPECT_FALSE(saved->data.levelModel[1].locked);
    EXPECT_FLOAT_EQ(saved->data.bikeModel[0].topSpeed, 1.f);

    // the level flow's unlock: the next level through GetLevel and UpdateLevel
    game::LevelModelFly next = *r.manager->GetLevel(2);
    // Here next is a copy, so the change reaches the campaign through UpdateLevel, which also
    // saves it.
    next.locked = false;
    r.manager->UpdateLevel(2, next);
    EXPECT_FALSE(Json::read<GameData>(savedText())->data.levelModel[2].locked);
}

TEST(CampaignSaveTest, TheSaveReplacesTheAuthoredDataAtCreation) {
    TestWorld tw;
    GameData saved = smallCampaign();
    // Two differences from the authored data, one text and one flag, tell the loaded campaign from
    // the authored one.
    saved.data.levelModel[0].levelTitle = "From the save";
    saved.data.levelModel[2].locked = false;
    // Stored before the registry is placed, because the handler reads it while being created.
    PlayerPrefs::setString("GameState", Json::write(saved));

    Registry r = placeRegistry(smallCampaign());
    EXPECT_EQ(r.handler->gameData, saved); // before any frame
    EXPECT_EQ(r.manager->GetTotalLevelCount(), 3);
    EXPECT_EQ(r.manager->GetALLRobotsCount(), 3);
    EXPECT_EQ(r.manager->GetAllBikesCount(), 2);
    // A complete save is loaded as it is and not written back.
    EXPECT_EQ(tw.log().count("Saved"), 0);
}

TEST(CampaignSaveTest, AnUnreadableSaveIsKeptAsideAndTheAuthoredDataIsSavedAfresh) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Both text that does not parse and text that parses without usable content. The last case
    // shows that a single empty list is enough to reject the whole save, although its level and
    // robot could be read.
    const std::vector<Case> cases = {
        {"not JSON", "{\"data\": {\"levelModel\": [ {\"levelTitle\": \"L0\""},
        {"empty text", ""},
        {"not an object", "[1, 2, 3]"},
        {"no data", "{}"},
        {"empty arrays", R"({"data":{"levelModel":[],"robotModel":[],"bikeModel":[]}})"},
        {"one empty array",
         R"({"data":{"levelModel":[{"levelTitle":"L0"}],"robotModel":[{"health":1}],"bikeModel":[]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world per case, so the log counts and stored keys of one case do not reach the
        // next.
        TestWorld tw;
        const GameData authored = smallCampaign();
        PlayerPrefs::setString("GameState", c.text);
        Registry r = placeRegistry(authored);
        EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 1);
        EXPECT_TRUE(tw.log().containsFragment("GameState.damaged"));
        // The rejected text is kept unchanged under its own key before GameState is overwritten.
        EXPECT_EQ(PlayerPrefs::getString("GameState.damaged"), c.text);
        EXPECT_EQ(r.handler->gameData, authored);
        EXPECT_EQ(tw.log().count("Saved"), 1);
        EXPECT_EQ(*Json::read<GameData>(savedText()), authored);
        EXPECT_EQ(r.manager->GetTotalLevelCount(), 3);
        tw.frames(2);
    }
}

TEST(CampaignSaveTest, AShortSaveKeepsItsEntriesAndGainsTheAuthoredOnes) {
    TestWorld tw;
    const GameData authored = smallCampaign();
    // written when the campaign had two levels and one robot; the bike entry lacks "handling"
    PlayerPrefs::setString("GameState", R"({"data":{
        "levelModel":[
          {"levelTitle":"Old 0","levelDescription":"","totalEnemies":4,"maxInWaves":2,"playerType":"Robot",
           "locked":false,"unlockNextOnSucces":true,"imageLink":"Pic0","objective":"Old objective"},
          {"levelTitle":"Old 1","levelDescription":"","totalEnemies":6,"maxInWaves":2,"playerType":"Bike",
           "locked":false,"unlockNextOnSucces":false,"imageLink":"Pic1","objective":"The old last level"}],
        "robotModel":[{"health":0.9,"healthRecovery":0.9,"stamina":0.9,"staminaRecovery":0.9}],
        "bikeModel":[{"acceleration":0.7,"brakingPower":0.7,"topSpeed":0.7},
                     {"acceleration":0.1,"brakingPower":0.1,"topSpeed":0.1,"handling":0.1}],
        "unknownMember":42}})");
    // Entries are matched by position. The save holds two levels, one robot and two bikes against
    // three, three and two authored, so one level and two robots have to be added. The member it
    // does not know is skipped without an error.
    Registry r = placeRegistry(authored);
    const auto& data = r.handler->gameData.data;
    ASSERT_EQ(data.levelModel.size(), 3u);
    EXPECT_EQ(data.levelModel[0].levelTitle, "Old 0");
    EXPECT_EQ(data.levelModel[1].objective, "The old last level");
    // Level 1 is authored as locked, so the unlocked state can come from the save alone.
    EXPECT_FALSE(data.levelModel[1].locked);
    // the old last level no longer ends the campaign
    EXPECT_TRUE(data.levelModel[1].unlockNextOnSucces);
    // The save has no third level, so the authored one is taken whole, still locked.
    EXPECT_EQ(data.levelModel[2], authored.data.levelModel[2]);
    ASSERT_EQ(data.robotModel.size(), 3u);
    EXPECT_FLOAT_EQ(data.robotModel[0].health, 0.9f);
    EXPECT_EQ(data.robotModel[1], authored.data.robotModel[1]);
    EXPECT_EQ(data.robotModel[2], authored.data.robotModel[2]);
    ASSERT_EQ(data.bikeModel.size(), 2u);
    EXPECT_FLOAT_EQ(data.bikeModel[0].topSpeed, 0.7f);
    // Filling in goes down to single members: the first bike keeps its saved 0.7 figures and takes
    // the missing handling, 0.5, from the authored bike.
    EXPECT_FLOAT_EQ(data.bikeModel[0].handling, authored.data.bikeModel[0].handling);
    // A member present in the save is left alone even when the entry before it needed filling.
    EXPECT_FLOAT_EQ(data.bikeModel[1].handling, 0.1f);
    // the merged campaign is saved at once, without an error
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
    EXPECT_EQ(tw.log().count("Saved"), 1);
    // The store holds the merged result, so the next start loads a complete save.
    EXPECT_EQ(*Json::read<GameData>(savedText()), r.handler->gameData);
}

TEST(CampaignSaveTest, IndicesOutsideTheArraysAreErrorsThatChangeNothing) {
    TestWorld tw;
    Registry r = placeRegistry(smallCampaign());
    const std::string before = savedText();
    // Clears the lines from the registry's creation, which include one Saved, so the counts below
    // belong to the calls under test.
    tw.log().clear();
    EXPECT_EQ(r.manager->GetLevel(-1), nullptr);
    // With three levels the valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(r.manager->GetLevel(3), nullptr);
    EXPECT_EQ(r.manager->GetRobot(3), nullptr);
    EXPECT_EQ(r.manager->GetBike(2), nullptr);
    r.manager->UpdateLevel(3, {});
    r.manager->UpdateRobot(-2, {});
    r.manager->UpdateBike(7, {});
    // Four reads and three updates, one error for each call.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 7);
    EXPECT_TRUE(tw.log().contains(LogLevel::Error, "GameManager.GetLevel: index 3 is outside 0..2"));
    EXPECT_EQ(tw.log().count("Saved"), 0);
    // Comparing the whole text shows that a refused update did not write even an unchanged copy.
    EXPECT_EQ(savedText(), before);
    EXPECT_EQ(r.manager->GetTotalLevelCount(), 3);
}

TEST(CampaignSaveTest, WithoutADataHandlerTheRegistryAnswersNone) {
    TestWorld tw;
    // A manager alone on its object, with no handler anywhere in the world to answer from.
    auto* manager = GameObject::create("GameManager")->addComponent<GameManager>();
    EXPECT_EQ(manager->GetLevel(0), nullptr);
    EXPECT_EQ(manager->GetTotalLevelCount(), 0);
    manager->UpdateRobot(0, {});
    // An update without data must not create a save, since the next start would then load it in
    // place of the authored campaign.
    EXPECT_FALSE(PlayerPrefs::hasKey("GameState"));
    EXPECT_GE(tw.log().countLevel(LogLevel::Error), 3);
}

TEST(CampaignRegistryTest, TheFirstManagerSurvivesSceneLoadsAndStaysTheInstance) {
    TestWorld tw;
    const GameData authored = smallCampaign();
    SceneManager::registerScene(
        "MainMenu", [&] { content::campaign::addCampaignRegistry(GameObject::create("GameManager")); });
    SceneManager::registerScene("GamePlay", [] { GameObject::create("city"); });
    ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu"));
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    // Values picked in play. They differ from a new manager's, so they reveal which manager
    // answers after a scene load.
    first->levelNo = 4;
    first->selectedRoot = 2;

    ASSERT_TRUE(SceneManager::loadSceneNow("GamePlay"));
    ASSERT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(first->levelNo, 4);
    EXPECT_EQ(first->selectedRoot, 2);
    // the data travels with the registry, so the gameplay scene can unlock the next level
    ASSERT_NE(first->GetLevel(1), nullptr);

    // Loading the menu again runs its builder again and adds a second registry. The first keeps
    // its place as the instance, so the choices made in play are not lost.
    ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu"));
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(World::get().findObjectsOfType<GameManager>().size(), 2u); // the later one is not destroyed

    // With the first one gone, the next call to Instance finds the remaining manager. That one
    // starts at level 0, as the chosen level lives in the manager and not in the save.
    destroy(first->gameObject());
    tw.frames(1);
    GameManager* refound = GameManager::Instance();
    ASSERT_NE(refound, nullptr);
    EXPECT_NE(refound, first);
    EXPECT_EQ(refound->levelNo, 0);
}

TEST(CampaignRegistryTest, InstanceCanBeSetAndIsReFoundWhenDestroyed) {
    TestWorld tw;
    Registry a = placeRegistry(smallCampaign(), "a");
    Registry b = placeRegistry(smallCampaign(), "b");
    // The later registry is chosen on purpose, so that the result cannot come from a search that
    // happens to find it first.
    GameDataHandler::SetInstance(b.handler);
    GameManager::SetInstance(b.manager);
    EXPECT_EQ(GameDataHandler::Instance(), b.handler);
    EXPECT_EQ(GameManager::Instance(), b.manager);
    // Handler and manager share this object, so both chosen instances vanish together and both
    // have to be found again.
    destroy(b.handler->gameObject());
    tw.frames(1);
    EXPECT_EQ(GameDataHandler::Instance(), a.handler);
    EXPECT_EQ(GameManager::Instance(), a.manager);
}

TEST(CampaignContentTest, TheAuthoredCampaignIsPlayable) {
    const GameData g = content::campaign::authoredGameData();
    const auto& levels = g.data.levelModel;
    // Stops here on a short list, because front and back below need at least one level.
    ASSERT_GE(levels.size(), 10u);
    EXPECT_FALSE(levels.front().locked);
    EXPECT_FALSE(levels.back().unlockNextOnSucces);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(levels[i].levelTitle.empty());
        EXPECT_FALSE(levels[i].levelDescription.empty());
        EXPECT_FALSE(levels[i].objective.empty());
        EXPECT_FALSE(levels[i].imageLink.empty());
        EXPECT_GT(levels[i].maxInWaves, 0);
        // The first level has no predecessor and is the one that starts open, so these rules begin
        // at the second.
        if (i > 0) {
            EXPECT_TRUE(levels[i].locked);
            EXPECT_GT(levels[i].totalEnemies, levels[i - 1].totalEnemies);
        }
        // Written as i + 1 against the size to avoid subtracting from an unsigned count. The last
        // level is left out because it must not unlock a successor.
        if (i + 1 < levels.size()) {
            EXPECT_TRUE(levels[i].unlockNextOnSucces);
        }
    }
    // Both ends count as valid, so 0 and 1 pass; a NaN fails because its comparisons are false.
    auto inRange = [](float f) { return f >= 0.f && f <= 1.f; };
    // The exact sizes are asserted first, since the loop below indexes both lists up to 2.
    ASSERT_EQ(g.data.robotModel.size(), 3u);
    ASSERT_EQ(g.data.bikeModel.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = g.data.robotModel[i];
        const auto& b = g.data.bikeModel[i];
        EXPECT_TRUE(inRange(r.health) && inRange(r.healthRecovery) && inRange(r.stamina) &&
                    inRange(r.staminaRecovery));
        EXPECT_TRUE(inRange(b.acceleration) && inRange(b.brakingPower) && inRange(b.topSpeed) &&
                    inRange(b.handling));
        // Comparing with the earlier entries covers the pairs (1, 0), (2, 0) and (2, 1), so no two
        // robots or bikes may share the same figures.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(g.data.robotModel[j], r);
            EXPECT_NE(g.data.bikeModel[j], b);
        }
    }
}

TEST(CampaignSaveTest, AWronglyTypedValueTakesItsAuthoredValueAndTheRestOfTheProgressStays) {
    TestWorld tw;
    const GameData authored = smallCampaign();
    // level 1 was unlocked and renamed in play; one of its figures and one robot entry were damaged
    PlayerPrefs::setString("GameState", R"({"data":{
        "levelModel":[{"levelTitle":"L0","locked":false},
                      {"levelTitle":"Won","locked":false,"totalEnemies":"many"},
                      {"levelTitle":"L2","locked":true}],
        "robotModel":[{"health":0.9},"not a robot",{"health":0.25}],
        "bikeModel":[{"topSpeed":0.75},{"topSpeed":0.5}]}})");
    // Kept before the registry is placed, because creating it replaces the stored text with the
    // mended save.
    const std::string damaged = savedText();
    Registry r = placeRegistry(authored);

    const auto& levels = r.handler->gameData.data.levelModel;
    EXPECT_FALSE(levels[1].locked) << "the unlock survives the damage beside it";
    EXPECT_EQ(levels[1].levelTitle, "Won");
    // The text "many" cannot be read as a number, so this one member returns to the authored 3
    // while its neighbours stay.
    EXPECT_EQ(levels[1].totalEnemies, authored.data.levelModel[1].totalEnemies);
    EXPECT_FLOAT_EQ(r.handler->gameData.data.robotModel[0].health, 0.9f);
    // An entry that is not an object at all is replaced whole, and the robot after it keeps its
    // place in the list.
    EXPECT_EQ(r.handler->gameData.data.robotModel[1], authored.data.robotModel[1]);
    EXPECT_FLOAT_EQ(r.handler->gameData.data.robotModel[2].health, 0.25f);
    EXPECT_FLOAT_EQ(r.handler->gameData.data.bikeModel[1].topSpeed, 0.5f);

    // One error names both damaged places by path. The members that are merely absent, such as
    // most robot figures here, are filled in without being reported.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 1);
    EXPECT_TRUE(tw.log().containsFragment("data.levelModel[1].totalEnemies, data.robotModel[1]"));
    EXPECT_EQ(PlayerPrefs::getString("GameState.damaged"), damaged) << "the save as it was is kept";
    EXPECT_EQ(*Json::read<GameData>(savedText()), r.handler->gameData) << "the mended save is written";
    // The notice counts the two values of the wrong type; absent ones are not part of the number.
    EXPECT_EQ(
        engine::StoreNotices::take(),
        std::vector<std::string>{"Part of the campaign save was damaged: 2 values were reset, the rest of "
                                 "your progress is kept."});
}

TEST(CampaignSaveTest, DamagedSavesAreKeptForThreeGenerations) {
    TestWorld tw;
    // One world serves the four rounds, so the kept copies build up. In each round the older
    // copies move one place down: after the fourth, the keys hold broken 4, 3 and 2, and broken 1
    // has dropped off the end.
    for (int i = 1; i <= 4; ++i) {
        PlayerPrefs::setString("GameState", "broken " + std::to_string(i));
        placeRegistry(smallCampaign(), "GameManager " + std::to_string(i));
    }
    EXPECT_EQ(PlayerPrefs::getString("GameState.damaged"), "broken 4");
    EXPECT_EQ(PlayerPrefs::getString("GameState.damaged.2"), "broken 3");
    EXPECT_EQ(PlayerPrefs::getString("GameState.damaged.3"), "broken 2");
    EXPECT_FALSE(PlayerPrefs::hasKey("GameState.damaged.4"));
}
