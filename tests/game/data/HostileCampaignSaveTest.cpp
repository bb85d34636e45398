#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "game/data/GameDataHandler.h"
#include "game/data/GameManager.h"

using namespace engine;
using engine::testing::TestWorld;

// A save whose first level nests arrays far deeper than any save could is refused like any other
// unreadable save: the campaign starts from its authored data instead of crashing at every start.
TEST(HostileCampaignSave, ADeeplyNestedSaveIsRefusedAndTheCampaignStarts) {
    TestWorld tw;
    game::GameData authored;
    authored.data.levelModel.resize(2);
    authored.data.robotModel.resize(1);
    authored.data.bikeModel.resize(1);
    const std::string deep = R"({"data":{"levelModel":[{"levelTitle":)" + std::string(120000, '[') +
                             std::string(120000, ']') + R"(}],"robotModel":[{}],"bikeModel":[{}]}})";
    PlayerPrefs::setString("GameState", deep);
    GameObject* holder = GameObject::create("GameManager");
    auto* handler = holder->addComponent<game::GameDataHandler>(authored);
    auto* manager = holder->addComponent<game::GameManager>();
    EXPECT_TRUE(tw.log().containsFragment("nested deeper than"));
    EXPECT_EQ(handler->gameData, authored);
    EXPECT_EQ(manager->GetTotalLevelCount(), 2);
    tw.frames(2);
}
