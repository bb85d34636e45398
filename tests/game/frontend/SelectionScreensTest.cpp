/*
 * Checks the robot, bike and level screens as parts of the running menu: paging wraps round, a
 * choice is handed on by index, and level buttons follow the locks in the registry. Models,
 * pictures and the level button template are looked up in Resources, so the fixtures register them
 * before the menu opens and hang the screen components on the panels through `extra`. The tests
 * then move with the menu's own calls, because showing a panel is what fills its screen. The
 * failure tests leave the registration out and expect a log line and a screen that still works.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frontend/BikeSelection.h"
#include "game/frontend/LevelButtonHandler.h"
#include "game/frontend/LevelUIHandler.h"
#include "game/frontend/RobotSelection.h"
#include "game/frontend/RotateBikeAndRobot.h"
#include "tests/game/frontend/CampaignMenuFixture.h"

using namespace engine;
using game::UIScreens;
using menutest::MenuFixture;

namespace {

// Registers `n` display templates under `folder`; `built` counts the copies made from them.
void registerTemplates(const std::string& folder, int n, std::shared_ptr<int> built) {
    for (int i = 0; i < n; ++i) {
        const std::string name = "Model " + std::to_string(i);
        // The factory keeps its own share of the counter, so counting still works after the
        // caller's pointer is gone. It adds one for each copy made, not for the registration.
        Resources::add(folder + "/" + name, std::make_shared<Prefab>(name, [name, built] {
                           ++*built;
                           return GameObject::create(name);
                       }));
    }
}

// The copies' names that are showing.
std::vector<std::string> showing(const game::CharacterSelection& s) {
    std::vector<std::string> out;
    for (const auto& c : s.copies())
        if (c && c->activeSelf()) out.push_back(c->name());
    return out;
}

} // namespace

struct SelectionScreensTest : MenuFixture {
    std::shared_ptr<int> robotsBuilt = std::make_shared<int>(0);
    game::RobotSelection* robots = nullptr;
    game::BikeSelection* bikes = nullptr;
    GameObject* stand = nullptr;
    GameObject* camera = nullptr;
    ui::Image* bars[4] = {};

    // The order matters: templates first, then `extra`, then the load that runs it and creates the
    // components.
    void SetUp() override {
        registerTemplates("Shop/Characters", 3, robotsBuilt);
        // The bike copies are not checked by number, so their counter is given away.
        registerTemplates("Shop/Bikes", 3, std::make_shared<int>(0));
        extra = [this](MenuFixture& f) {
            stand = GameObject::create("stand");
            camera = GameObject::create("standCamera");
            robots = f.panels[UIScreens::ROBOT_SELECTION]->addComponent<game::RobotSelection>();
            robots->parentObj = stand;
            robots->displayCamera = camera;
            robots->selectButton = GameObject::create("OnSelect");
            for (int i = 0; i < 4; ++i) {
                auto* o = GameObject::create("bar " + std::to_string(i));
                bars[i] = o->addComponent<ui::Image>();
            }
            // Here bar 1 is stamina and bar 2 is health recovery, which is not the order of the
            // values in the campaign's robot records.
            robots->healthFillImage = bars[0];
            robots->staminaFillImage = bars[1];
            robots->healthRecoveryFillImage = bars[2];
            robots->staminaRecoveryFillImage = bars[3];
            bikes = f.panels[UIScreens::BIKE_SELECTION]->addComponent<game::BikeSelection>();
            bikes->parentObj = GameObject::create("bikeStand");
        };
        // the panels are built active; the screen switcher hides them on the menu's first frame
        openMenu();
    }
};

TEST_F(SelectionScreensTest, NextAndPreviousWrapRoundTheRegistry) {
    menu()->Play();
    ASSERT_EQ(robots->totalNoOfCharacter, 3);
    struct Step {
        bool next;
        int expected;
    };
    // from 0: previous wraps to the last, next from the last wraps to the first
    for (Step s :
         {Step{false, 2}, Step{true, 0}, Step{true, 1}, Step{true, 2}, Step{true, 0}, Step{false, 2}}) {
        s.next ? robots->OnNextClick() : robots->OnPreviousClick();
        EXPECT_EQ(robots->currentCharacter, s.expected);
        EXPECT_EQ(showing(*robots), std::vector<std::string>{"Model " + std::to_string(s.expected)});
    }
    // the bars show the record on show: robot 2 of the campaign
    EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 0.6f);
    // Robot 2 is {0.6, 0.7, 0.8, 0.9}: stamina takes the third value and health recovery the
    // second, so the middle two swap places between record and bars.
    EXPECT_FLOAT_EQ(bars[1]->fillAmount(), 0.8f);
    EXPECT_FLOAT_EQ(bars[2]->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(bars[3]->fillAmount(), 0.9f);
    // Six paging steps and the Play that opened the screen.
    EXPECT_EQ(clicks(), 6 + 1);
}

TEST_F(SelectionScreensTest, ReopeningShowsTheSameRobotWithoutMakingCopiesAgain) {
    menu()->Play();
    robots->OnNextClick();
    EXPECT_EQ(*robotsBuilt, 3);
    menu()->robotSelectionBack();
    // The copies hang under the stand and not under the panel, so hiding the panel would not hide
    // them; the screen has to do it itself.
    EXPECT_TRUE(showing(*robots).empty()) << "no model of this screen stays behind another screen";
    EXPECT_FALSE(camera->activeSelf());
    menu()->Play();
    // The index survives closing, so the screen opens again on robot 1 and not on robot 0.
    EXPECT_EQ(robots->currentCharacter, 1);
    EXPECT_EQ(showing(*robots), std::vector<std::string>{"Model 1"});
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(*robotsBuilt, 3) << "the copies are made once";
    for (const auto& c : robots->copies()) {
        EXPECT_EQ(c->transform()->parent(), stand->transform());
        EXPECT_EQ(c->transform()->localPosition(), glm::vec3(0));
    }
}

TEST_F(SelectionScreensTest, SelectHandsTheShownItemToTheMenu) {
    menu()->Play();
    robots->OnNextClick();
    robots->OnNextClick();
    robots->OnSelect();
    EXPECT_EQ(registry()->selectedRoot, 2);
    EXPECT_EQ(shown(), std::vector<UIScreens>{UIScreens::BIKE_SELECTION});
    // The bikes start at 0, so one step back wraps to 2, a value that an untouched selection would
    // not give.
    bikes->OnPreviousClick();
    bikes->OnSelect();
    EXPECT_EQ(registry()->bikeSelected, 2);
    EXPECT_EQ(shown(), std::vector<UIScreens>{UIScreens::LEVEL_SELECTION});
}

using SelectionScreenFailures = MenuFixture;

TEST_F(SelectionScreenFailures, WithoutTemplatesTheScreenStillShowsTheFigures) {
    ui::Image* bar = nullptr;
    game::RobotSelection* robots = nullptr;
    extra = [&](MenuFixture& m) {
        robots = m.panels[UIScreens::ROBOT_SELECTION]->addComponent<game::RobotSelection>();
        bar = GameObject::create("bar")->addComponent<ui::Image>();
        robots->healthFillImage = bar;
    };
    openMenu();
    menu()->Play();
    EXPECT_TRUE(tw.log().containsFragment("RobotSelection: there are no display models"));
    EXPECT_TRUE(robots->copies().empty());
    robots->OnNextClick();
    // Paging counts the registry's three robots and not the copies, so it still moves when there
    // are none. Robot 1 has 0.5 for all its figures, hence the bar below.
    EXPECT_EQ(robots->currentCharacter, 1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
}

TEST(RotateBikeAndRobot, TurnsByItsStepEveryFrame) {
    engine::testing::TestWorld tw;
    auto* o = GameObject::create("stand");
    o->addComponent<game::RotateBikeAndRobot>()->y = 2;
    tw.frames(10, 1.0 / 60);
    EXPECT_NEAR(o->transform()->eulerAngles().y, 20, 1e-3);
    // This batch lasts six times as long as the first, yet adds the same 10 x 2 = 20 degrees.
    tw.frames(10, 1.0 / 10); // longer frames: still a step per frame
    EXPECT_NEAR(o->transform()->eulerAngles().y, 40, 1e-3);
}

// --- the level screen

namespace {

// A minimal level card: a button with a title, a description, a picture and a lock overlay.
GameObject* levelCard() {
    auto* root = GameObject::create("LevelButton");
    auto* button = root->addComponent<ui::Button>();
    auto* handler = root->addComponent<game::LevelButtonHandler>();
    handler->button = button;
    // Hangs each part under the root, so it moves, hides and is destroyed with the card.
    auto child = [root](const char* name) {
        auto* o = GameObject::create(name);
        o->transform()->setParent(root->transform(), false);
        return o;
    };
    handler->levelName = child("levelName")->addComponent<ui::Text>();
    handler->description = child("description")->addComponent<ui::Text>();
    handler->levelIcon = child("levelIcon")->addComponent<ui::Image>();
    handler->lockedImage = child("lockedImage");
    return root;
}

} // namespace

struct LevelScreenTest : MenuFixture {
    game::LevelUIHandler* levels = nullptr;
    GameObject* container = nullptr;
    int pressed = 0;
    // Hides the base's build() and does not override it: the scene callback registered by
    // MenuFixture still calls the base one, which reads campaignLevels and runs `extra`. Both must
    // therefore be set before openMenu().
    void build(int levelCount) {
        campaignLevels = levelCount;
        Resources::add(std::string(game::LevelUIHandler::kTemplate),
                       std::make_shared<Prefab>("LevelTemplate", levelCard));
        // Just the first picture is registered. Level 1 asks for "Pic1", which gives the test its
        // missing picture.
        auto sprite = std::make_shared<ui::Sprite>();
        sprite->name = "Pic0";
        Resources::add(std::string(game::LevelButtonHandler::kImageFolder) + "Pic0", sprite);
        extra = [this](MenuFixture& f) {
            levels = f.panels[UIScreens::LEVEL_SELECTION]->addComponent<game::LevelUIHandler>();
            container = GameObject::create("parentForAllLevels");
            ui::rectTransformOf(container)->place({0.5f, 0.5f}, {1200, 500});
            levels->parentForAllLevels = container;
        };
        openMenu();
        // The buttons are made when this panel is shown, so levels->buttons() can be used after
        // this call.
        menu()->TurnOnUI(UIScreens::LEVEL_SELECTION);
    }
};

TEST_F(LevelScreenTest, TwelveLevelsMakeTwelveButtonsInLevelOrder) {
    build(12);
    ASSERT_EQ(levels->buttons().size(), 12u);
    EXPECT_EQ(levels->totalLevels, 12);
    EXPECT_EQ(container->transform()->childCount(), 12);
    for (int i = 0; i < 12; ++i) {
        auto* b = levels->buttons()[static_cast<std::size_t>(i)];
        EXPECT_EQ(b->levelNo, i);
        EXPECT_EQ(b->levelName->text(), "Level " + std::to_string(i + 1));
        // The object name carries the level index; the lock test finds its buttons by this name.
        EXPECT_EQ(b->button->name(), "levelSelection_OnLevelSelect " + std::to_string(i));
    }
    // three rows of five do not fit at full size: every button still lies inside the container
    const ui::Rect room = ui::rectTransformOf(container)->worldRect();
    for (auto* b : levels->buttons()) {
        const ui::Rect r = ui::rectTransformOf(b->gameObject())->worldRect();
        // Half a unit of slack allows for rounding in the scaled layout.
        EXPECT_GE(r.x, room.x - 0.5f);
        EXPECT_GE(r.y, room.y - 0.5f);
        EXPECT_LE(r.x + r.width, room.x + room.width + 0.5f);
        EXPECT_LE(r.y + r.height, room.y + room.height + 0.5f);
    }
    // a picture that is there is used; one that is not leaves the icon empty and the button working
    EXPECT_TRUE(levels->buttons()[0]->levelIcon->sprite());
    EXPECT_FALSE(levels->buttons()[1]->levelIcon->sprite());
}

TEST_F(LevelScreenTest, LockedLevelsIgnoreClicksUntilTheRegistryUnlocksThem) {
    // The campaign unlocks just level 0, so levels 1 and 2 start locked.
    build(3);
    tw.frames(1); // the buttons' first frame wires their clicks
    auto* second = levels->buttons()[1];
    EXPECT_TRUE(second->locked);
    EXPECT_TRUE(second->lockedImage->activeSelf());
    EXPECT_EQ(second->levelIcon->color(), second->colorLocked);
    ASSERT_NE(ui::findButton("levelSelection_OnLevelSelect 0"), nullptr);
    EXPECT_EQ(ui::findButton("levelSelection_OnLevelSelect 1"), nullptr)
        << "a locked level cannot be pressed";
    // Presses the button directly, going round the lookup that just refused it, to show that the
    // click itself leads nowhere.
    second->button->press();
    EXPECT_EQ(shown(), std::vector<UIScreens>{UIScreens::LEVEL_SELECTION});

    registry()->GetLevel(1)->locked = false; // level 0 completed
    // Going back to the bikes and choosing one again opens the level screen a second time, after
    // which the same button must show the new lock state.
    menu()->levelSelection_OnBackClick();
    menu()->bikeSelection_CharacterSelect(0);
    EXPECT_FALSE(second->locked);
    EXPECT_FALSE(second->lockedImage->activeSelf());
    EXPECT_EQ(second->levelIcon->color(), second->normalLocked);
    EXPECT_EQ(container->transform()->childCount(), 3) << "refreshed, not built again";
    // The lookup that gave null before now finds the button, and its press goes through to the
    // registry and the loading panel.
    ui::findButton("levelSelection_OnLevelSelect 1")->press();
    EXPECT_EQ(registry()->levelNo, 1);
    EXPECT_EQ(shown(), std::vector<UIScreens>{UIScreens::LOADING});
}

using LevelScreenFailures = MenuFixture;

TEST_F(LevelScreenFailures, WithoutATemplateThereAreNoButtonsAndAnErrorLine) {
    game::LevelUIHandler* levels = nullptr;
    extra = [&](MenuFixture& m) {
        // Neither a template nor a container is supplied here, and showing the screen must still
        // end in an empty list and one clear error.
        levels = m.panels[UIScreens::LEVEL_SELECTION]->addComponent<game::LevelUIHandler>();
    };
    openMenu();
    menu()->TurnOnUI(UIScreens::LEVEL_SELECTION);
    EXPECT_TRUE(levels->buttons().empty());
    EXPECT_TRUE(tw.log().contains(LogLevel::Error,
                                  "LevelUIHandler: the level button template \"UI/Level/LevelTemplate\" "
                                  "cannot be loaded; no level buttons"));
}
