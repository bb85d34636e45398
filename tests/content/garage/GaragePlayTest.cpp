/*
 * Loads the garage's scenes headless in a TestWorld and checks combat, the pause text, drawing
 * order, the corner map and the enemy cars. The setup runs in one order: the world is built, the
 * "Tu" preference is written, the front end is installed, the scene is loaded, and time is
 * advanced before anything is looked up. The tests then act through queued key events or direct
 * calls on the game's singletons. They read results back from components, recorded paint calls or
 * picture pixels, and nothing changes between two advances except what a test does itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/FrontEnds.h"
#include "content/garage/GarageUiParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RecordingUiPainter.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/garage/GaragePlayFlow.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "game/ui_framework/ZunMessagingCanvas.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "kits/minimap/MinimapView.h"
#include "kits/shooter/ShooterManager.h"

using namespace engine;

namespace {

// The garage's arena played headless, the robot on foot (the tutorial not yet done, so play starts on it).
struct GarageArena : ::testing::Test {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    game::RobotCharacterController* robot = nullptr;
    kits::shooter::ShooterManager* shooter = nullptr;

    void SetUp() override {
        PlayerPrefs::setInt("Tu", 0);
        content::installFrontEnd(content::FrontEnd::Garage);
        SceneManager::loadSceneNow("GamePlay_Tovin_New 2");
        tw.advance(1.0);
        auto* pm = game::PlayerManager::Instance();
        // A failed ASSERT here makes gtest skip the test body, so the tests may use robot and
        // shooter without checking them again.
        ASSERT_TRUE(pm && pm->robot && pm->robot->activeSelf());
        robot = pm->robot->getComponent<game::RobotCharacterController>();
        shooter = pm->robot->getComponent<kits::shooter::ShooterManager>();
        ASSERT_TRUE(robot && shooter);
    }
    // Events are only queued, so time has to run for the game to take them in. The key stays down
    // for hold seconds, and the two frames at the end let the release arrive before the caller
    // goes on.
    void press(KeyCode key, double hold = 0.5) {
        Input::queue({InputEvent::Kind::KeyDown, key, 0, {}, 0});
        tw.advance(hold);
        Input::queue({InputEvent::Kind::KeyUp, key, 0, {}, 0});
        tw.frames(2);
    }
};

// Joins the texts under root with a newline after each, so a phrase searched for in the result
// can't match across two neighbouring texts.
std::string text(GameObject* root) {
    std::string out;
    for (auto* t : root->getComponentsInChildren<ui::Text>(true))
        out += t->text() + "\n";
    return out;
}

} // namespace

TEST_F(GarageArena, TheRobotFiresWithSoundAndTracerPunchesAndUsesItsPowerUp) {
    Input::queue({InputEvent::Kind::KeyDown, KeyCode::F, 0, {}, 0});
    // Looked for after every frame and kept once seen, so a streak that is gone again by the
    // thirtieth frame still counts.
    bool tracer = false;
    for (int frame = 0; frame < 30; ++frame) {
        tw.frames(1);
        tracer |= GameObject::find("tracer") != nullptr; // the shot's particle streak
    }
    EXPECT_GT(shooter->shotsFired(), 0) << "the garage's robot lost its gun once";
    EXPECT_TRUE(tracer);
    Input::queue({InputEvent::Kind::KeyUp, KeyCode::F, 0, {}, 0});
    tw.frames(2);

    const float stamina = robot->currentStamina;
    press(KeyCode::G, 0.1);
    EXPECT_LT(robot->currentStamina, stamina) << "the power-up spends stamina";
    tw.advance(2.5);
    // The swing is read 0.1 s and two frames after Q goes down, so it must still be running by
    // then.
    press(KeyCode::Q, 0.1);
    EXPECT_TRUE(robot->isAttacking) << "a melee hit swings";
}

TEST_F(GarageArena, ThePausePanelListsTheCarAndTheRobotInPlainWords) {
    auto* flow = game::GaragePlayFlow::Instance();
    ASSERT_NE(flow, nullptr);
    // No frame runs between this call and the search below, so the panel must be there with its
    // texts as soon as OnPause returns.
    flow->OnPause();
    auto* panel = GameObject::find("pausePanel");
    ASSERT_NE(panel, nullptr);
    const std::string help = text(panel);
    for (const char* wanted : {"ROBOT", "CAR", "Fire: F / left mouse button", "Car / robot: T", "Left Ctrl",
                               "Melee: Q", "Power-up attack: G"})
        EXPECT_NE(help.find(wanted), std::string::npos) << wanted << "\n" << help;
    // The raw key name "LeftControl" must not appear, while its readable form "Left Ctrl" is
    // required above.
    for (const char* unwanted : {"MOTORBIKE", "FLYING", "Alpha", "LeftControl", "on screen"})
        EXPECT_EQ(help.find(unwanted), std::string::npos) << unwanted << "\n" << help;
    flow->OnResume();
}

// A banner that comes up as the player pauses ("Taking Damage!" from the last hit, a wave's number) is
// drawn under the pause panel, not over its buttons.
TEST_F(GarageArena, BannersUpWhileThePausePanelShowsAreDrawnUnderIt) {
    auto* messages = game::ZunMessagingSystem::Instance();
    ASSERT_NE(messages, nullptr);
    messages->showPanel("OnScreenMessageTop", nullptr, std::string("Taking Damage!"), std::nullopt, 2);
    messages->showPanelWithFallBack("OnScreenMessageMid", nullptr, std::string("WAVE 1"), std::nullopt, 2);
    // The banners get 0.3 s to come up before the pause, which is the order this test is about.
    tw.advance(0.3);
    game::GaragePlayFlow::Instance()->OnPause();
    tw.frames(2);
    RecordingUiPainter painter;
    UiLayer::paint(painter, {1280, 720});
    const auto texts = painter.textStrings();
    // Gives the place of the first text equal to t in painting order, where a later place is drawn
    // on top. A missing text gives texts.size(): with {"WAVE 1", "PAUSED"}, "WAVE 1" is 0,
    // "PAUSED" is 1 and an absent text is 2.
    const auto at = [&](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) - texts.begin();
    };
    // Without this check a missing "PAUSED" would count as the last text, and each banner would
    // seem to lie under it.
    ASSERT_LT(at("PAUSED"), static_cast<long>(texts.size()));
    for (const char* banner : {"Taking Damage!", "WAVE 1"}) {
        ASSERT_LT(at(banner), static_cast<long>(texts.size())) << banner;
        EXPECT_LT(at(banner), at("PAUSED")) << banner << " is drawn over the pause panel";
        EXPECT_LT(at(banner), at("RESUME")) << banner;
    }
    game::GaragePlayFlow::Instance()->OnResume();
}

// Coming from the menu, its top bar stays on screen in play: the pause and wreck panels are drawn over it
// (and over the HUD), under the messaging dialogs only.
TEST_F(GarageArena, ThePlayPanelsAreDrawnOverTheMenusTopBar) {
    for (const char* name : {"pausePanel", "wreckPanel"}) {
        SCOPED_TRACE(name);
        GameObject* panel = nullptr;
        for (const char* root : {"GamePlayPanels", "GamePlayHud"})
            if (auto* r = GameObject::find(root))
                if (auto* t = r->transform()->find(name)) panel = t->gameObject();
        ASSERT_NE(panel, nullptr);
        // The order is read from the canvas on the topmost ancestor, so a panel is compared by the
        // root it hangs under, whichever of the two that is.
        const ui::Canvas* canvas = panel->transform()->root()->gameObject()->getComponent<ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_GT(canvas->sortingOrder(), content::garage::kPermanentSortingOrder);
        EXPECT_LT(canvas->sortingOrder(), game::ZunMessagingCanvas::kSortingOrder);
    }
}

// The corner map at the arena's start, near its south wall: everything it shows is painted, the land
// beyond the walls too, none of it the empty background.
TEST_F(GarageArena, TheCornerMapShowsLandAllRoundTheYard) {
    auto* map = kits::minimap::MinimapView::current();
    ASSERT_TRUE(map && map->picture() && map->pictureObject());
    const engine::Bounds quad = map->pictureObject()->getComponent<MeshRenderer>()->bounds();
    const auto& pic = *map->picture();
    const glm::vec4 bg = map->getComponent<Camera>()->backgroundColor();
    const glm::vec3 centre = map->transform()->position();
    int empty = 0, seen = 0;
    // Walks a square grid in steps of 10 world units around the map's centre, corners included. A
    // viewRadius of 40 would give 9 by 9, or 81 points.
    for (float dx = -map->viewRadius; dx <= map->viewRadius; dx += 10.f)
        for (float dz = -map->viewRadius; dz <= map->viewRadius; dz += 10.f) {
            const float x = centre.x + dx, z = centre.z + dz;
            // Turns a world x into a picture column by its share of the quad's width: on a quad
            // from -100 to 100 with 400 columns, x = 50 gives 150 / 200 * 400 = 300.
            const int px = static_cast<int>((x - quad.min().x) / (quad.max().x - quad.min().x) * pic.width);
            // Rows run against z: the quad's largest z is row 0, so the subtraction is the other
            // way round from the column's.
            const int py = static_cast<int>((quad.max().z - z) / (quad.max().z - quad.min().z) * pic.height);
            ASSERT_TRUE(px >= 0 && px < pic.width && py >= 0 && py < pic.height) << x << " " << z;
            const std::uint8_t* p = pic.pixel(px, py);
            ++seen;
            // The background is scaled from 0..1 to 0..255, and a point is empty only if all three
            // channels lie within 3 of it. For 0.5, which is 127.5, a byte of 126 matches.
            if (std::abs(p[0] - bg.r * 255) < 3 && std::abs(p[1] - bg.g * 255) < 3 &&
                std::abs(p[2] - bg.b * 255) < 3)
                ++empty;
        }
    EXPECT_EQ(empty, 0) << "of " << seen << " points round the start";
}

// The tutorial's instruction and the corner map share the upper right of the screen: neither covers the
// other, on a small screen or a large one.
TEST(GarageCity, TheTutorialsInstructionStaysClearOfTheCornerMap) {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    PlayerPrefs::setInt("Tu", 0);
    content::installFrontEnd(content::FrontEnd::Garage);
    SceneManager::loadSceneNow("GamePlay");
    tw.advance(3.0);
    auto* instruction = GameObject::find("disText");
    auto* map = kits::minimap::MinimapView::current();
    ASSERT_NE(instruction, nullptr) << "the first step's instruction is up";
    ASSERT_NE(map, nullptr);
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        SCOPED_TRACE(screen.x);
        ui::Canvas::setScreenSize(screen);
        // One frame after the size change lets the layout settle before the instruction's
        // rectangle is read.
        tw.frames(1);
        const ui::Rect plate = ui::rectTransformOf(instruction)->worldRect();
        // The camera's rect is in fractions of the screen, so its left edge is multiplied by the
        // width: 0.8 on a 1280 screen is pixel 1024, and the instruction must end before it.
        const glm::vec4 r = map->getComponent<Camera>()->rect();
        EXPECT_LT(plate.x + plate.width, r.x * screen.x) << "the instruction runs into the map";
    }
}

TEST(GarageCity, APlayerWaitingAtTheStartMeetsTheEnemyCarsWithinTwoMinutes) {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    PlayerPrefs::setInt("Tu", 1); // the tutorial done: play starts in the car, the hunt is on
    content::installFrontEnd(content::FrontEnd::Garage);
    SceneManager::loadSceneNow("GamePlay");
    tw.frames(2);
    auto* pm = game::PlayerManager::Instance();
    ASSERT_TRUE(pm && pm->currentPlayer);
    // Starts far out of reach, so if no car is ever found the final check fails. The loop ends
    // early once a car is near enough.
    float nearest = 1e9f;
    for (int s = 0; s < 120 && nearest > 15.f; ++s) {
        tw.advance(1.0);
        const glm::vec3 here = pm->currentPlayer->position();
        // Cars that can't be found are skipped. Distance ignores height: a car offset by (6, 5, 8)
        // is 10 away.
        for (int i = 0; i < 6; ++i)
            if (auto* car = GameObject::find("EnemyCar " + std::to_string(i)))
                nearest = std::min(nearest, glm::length(glm::vec2(car->transform()->position().x - here.x,
                                                                  car->transform()->position().z - here.z)));
    }
    EXPECT_LT(nearest, 15.f);
}
