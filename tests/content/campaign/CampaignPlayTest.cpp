/*
 * Loads the campaign's GamePlay scene and checks its practice props and robot forms as the running
 * game sets them up. The fixture loads the scene and runs it for a second before each test body,
 * so the tests find their objects by name, type or singleton instead of building them.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/FrontEnds.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/PracticeTarget.h"
#include "game/gameplay/RobotCharacterController.h"

using namespace engine;

namespace {

struct CampaignPlay : ::testing::Test {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    void SetUp() override {
        content::installFrontEnd(content::FrontEnd::Campaign);
        SceneManager::loadSceneNow("GamePlay");
        tw.advance(1.0);
    }
};

} // namespace

TEST_F(CampaignPlay, ThePracticePropsAreNoOpponentsYetThePowerUpStrikesThem) {
    GameObject* dummy = GameObject::find("TrainingDummy");
    ASSERT_NE(dummy, nullptr);
    EXPECT_FALSE(dummy->compareTag("Enemy")) << "the objective arrow points at the tagged opponents";
    // Health is summed over the targets, so a strike on any one of them lowers the total.
    float before = 0;
    const auto targets = findObjectsOfType<game::PracticeTarget>();
    ASSERT_FALSE(targets.empty());
    for (auto* t : targets)
        before += t->health;
    // Two frames run between press and release, so the key is down while the game updates.
    Input::queue({InputEvent::Kind::KeyDown, KeyCode::G, 0, {}, 0});
    tw.frames(2);
    Input::queue({InputEvent::Kind::KeyUp, KeyCode::G, 0, {}, 0});
    tw.advance(0.5);
    float after = 0;
    // Searched afresh: a target that is gone adds nothing, instead of being read through an old
    // pointer.
    for (auto* t : findObjectsOfType<game::PracticeTarget>())
        after += t->health;
    EXPECT_LT(after, before);
}

TEST_F(CampaignPlay, EveryRobotFormCarriesTheBatonPassersByGiveUpTo) {
    auto* forms = game::PlayerStateManager::Instance();
    ASSERT_NE(forms, nullptr);
    ASSERT_EQ(forms->robots.size(), 3u);
    for (const auto& r : forms->robots) {
        int batons = 0;
        for (Transform* t : r->getComponentsInChildren<Transform>(true))
            batons += t->gameObject()->compareTag("Danda");
        EXPECT_EQ(batons, 1) << r->name();
    }
}
