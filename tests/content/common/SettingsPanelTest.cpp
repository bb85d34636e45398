/*
 * Drives the settings and pause panels the way a player does, through queued key and pad events or
 * direct button presses, and reads back three places: the text on the row, the stored settings and
 * the volume of the music group. The fixture builds a canvas, the panel and the button that opens
 * it, then runs a frame before the test body starts. Stepping a value is also tested alone, on
 * plain settings values without a world.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/common/PausePanel.h"
#include "content/common/SettingsPanel.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/SettingsMenu.h"

using namespace engine;
using engine::testing::TestWorld;
using game::GameSettings;
using game::SettingRow;
using game::SettingsMenu;

namespace {

struct SettingsPanelTest : ::testing::Test {
    TestWorld tw;
    GameObject* canvas = nullptr;
    SettingsMenu* menu = nullptr;
    ui::Button* open = nullptr;

    SettingsPanelTest() {
        ui::Canvas::setScreenSize({1280, 720});
        canvas = GameObject::create("MenuCanvas");
        canvas->addComponent<ui::Canvas>()->setReferenceResolution({1280, 720});
        menu = content::common::settingsPanel();
        open = content::common::settingsButton(canvas, menu, "Settings", {0, 1}, {200, 50}, {120, -40});
        tw.frames(1);
    }
    // Press and release are queued with a frame after each, so one call is one complete press and
    // the next call for the same key starts from a released key.
    void key(KeyCode k) {
        Input::queue({InputEvent::Kind::KeyDown, k, 0, {}, 0});
        tw.frames(1);
        Input::queue({InputEvent::Kind::KeyUp, k, 0, {}, 0});
        tw.frames(1);
    }
    // The pad is announced as connected before each press, so a test may call this at any point
    // without setting a pad up first.
    void pad(GamepadButton b) {
        Input::queue({InputEvent::Kind::GamepadConnected, KeyCode::None, 0, {}, 0});
        Input::queue({InputEvent::Kind::GamepadDown, KeyCode::None, static_cast<int>(b), {}, 0});
        tw.frames(1);
        Input::queue({InputEvent::Kind::GamepadUp, KeyCode::None, static_cast<int>(b), {}, 0});
        tw.frames(1);
    }
    GameObject* panel() { return menu->gameObject(); }
    // Reads the text the player sees, angle marks included, from the row's value/valueText node.
    // The lookups are chained without checks, so the row name must exist in the panel.
    std::string shown(const char* row) {
        return panel()
            ->transform()
            ->find(row)
            ->find("value")
            ->find("valueText")
            ->gameObject()
            ->getComponent<ui::Text>()
            ->text();
    }
};

} // namespace

// Each case makes one step from the settings below. Without wrapping a step past the end leaves
// the value as it is, so 100% stays 100%; with wrapping it goes to the other end, 100% to 0% or
// High to Off.
TEST(SettingsSteps, ValuesStopAtTheirEndsAndGoRoundOnlyWhenPressed) {
    struct Case {
        SettingRow row;
        int direction;
        bool wrap;
        std::string from, to;
    };
    // Three values start at their upper end, so a step of +1 meets the limit at once and a step of
    // -1 shows the step size: 100% to 90%, 3.00x to 2.75x. Invert look keeps its default, Off.
    GameSettings top;
    top.musicVolume = 1.f;
    top.shadows = game::ShadowSetting::High;
    top.mouseSensitivity = 3.f;
    const Case cases[] = {
        {SettingRow::MusicVolume, 1, false, "100%", "100%"},
        {SettingRow::MusicVolume, 1, true, "100%", "0%"},
        {SettingRow::MusicVolume, -1, false, "100%", "90%"},
        {SettingRow::Shadows, 1, true, "High", "Off"},
        {SettingRow::Shadows, -1, false, "High", "Medium"},
        {SettingRow::MouseSensitivity, 1, false, "3.00x", "3.00x"},
        {SettingRow::MouseSensitivity, -1, false, "3.00x", "2.75x"},
        {SettingRow::InvertLook, 1, true, "Off", "On"},
        {SettingRow::InvertLook, -1, false, "Off", "Off"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsMenu::valueText(c.row, top), c.from) << SettingsMenu::title(c.row);
        EXPECT_EQ(SettingsMenu::valueText(c.row, SettingsMenu::stepped(top, c.row, c.direction, c.wrap)),
                  c.to)
            << SettingsMenu::title(c.row) << " " << c.direction << (c.wrap ? " wrapping" : "");
    }
}

TEST_F(SettingsPanelTest, TheKeysAndThePadWorkThePanelAndEveryChangeIsStoredAndHeardAtOnce) {
    open->press();
    tw.frames(1);
    ASSERT_TRUE(panel()->activeSelf());
    EXPECT_EQ(ui::FocusNavigator::current()->gameObject(), panel()) << "the open panel has the keys";
    key(KeyCode::DownArrow); // the first press focuses the first row, the music
    // The music starts at its default of 80%, so one step right gives 90%; the two steps left that
    // follow, one by key and one by pad, give 80% and then 70%.
    key(KeyCode::RightArrow);
    EXPECT_EQ(shown("musicVolume"), "<  90%  >");
    EXPECT_FLOAT_EQ(GameSettings::load().musicVolume, 0.9f);
    EXPECT_FLOAT_EQ(Audio::groupVolume(AudioGroup::Music), 0.9f);
    key(KeyCode::LeftArrow);
    pad(GamepadButton::DpadLeft);
    EXPECT_FLOAT_EQ(GameSettings::load().musicVolume, 0.7f);
    EXPECT_EQ(ui::FocusNavigator::current()->focused()->gameObject()->name(), "musicVolume")
        << "left and right change the value, not the focus";

    key(KeyCode::DownArrow);
    key(KeyCode::DownArrow); // shadows
    key(KeyCode::Return);    // a press moves it on: Medium -> High
    EXPECT_EQ(GameSettings::load().shadows, game::ShadowSetting::High);
    // The pad's South button acts as Return did: it moves the value on with wrapping, so High, the
    // last choice, is followed by Off.
    pad(GamepadButton::South);
    EXPECT_EQ(GameSettings::load().shadows, game::ShadowSetting::Off) << "round to the first";

    key(KeyCode::Escape);
    EXPECT_FALSE(panel()->activeSelf()) << "Escape closes the panel";
    tw.restart();
    EXPECT_FLOAT_EQ(GameSettings::load().musicVolume, 0.7f) << "kept for the next start";
}

TEST_F(SettingsPanelTest, RestoreDefaultsForgetsTheStoredValuesAndShowsTheDefaults) {
    GameSettings s;
    s.musicVolume = 0.2f;
    s.invertLook = true;
    // The values must be saved before the panel is opened, because opening is what brings the
    // stored values into the rows.
    s.save();
    open->press();
    tw.frames(1);
    EXPECT_EQ(shown("musicVolume"), "<  20%  >") << "the panel shows what is stored";
    EXPECT_EQ(shown("invertLook"), "<  On  >");
    panel()->transform()->find("OnRestoreDefaults")->gameObject()->getComponent<ui::Button>()->press();
    // No frame runs between the press and these checks, so the rows have to be rewritten within
    // the press itself.
    EXPECT_EQ(shown("musicVolume"), "<  80%  >");
    EXPECT_EQ(shown("invertLook"), "<  Off  >");
    // Restoring removes the stored key instead of writing the default under it; the sound group
    // still has to return to the default at once.
    EXPECT_FALSE(PlayerPrefs::hasKey("Settings.MusicVolume"));
    EXPECT_FLOAT_EQ(Audio::groupVolume(AudioGroup::Music), GameSettings{}.musicVolume);
}

TEST_F(SettingsPanelTest, ThePausePanelOpensTheSettingsAndTheHelpOfTheActiveFormAndF1TogglesTheHelp) {
    auto p = content::common::pausePanel(canvas, {game::Body::Robot, game::Body::Car},
                                         {kits::touch::Action::Transform});
    // The callback captures this variable by reference, so assigning to it later changes which
    // body's controls the help lists.
    game::Body active = game::Body::Car;
    p.controlsHelp->activeBody = [&] { return active; };
    p.panel->setActive(true);
    tw.frames(1);
    EXPECT_EQ(p.settings->gameObject()->name(), "OnSettings");
    p.settings->press();
    EXPECT_EQ(p.settingsMenu->gameObject()->name(), "settingsPanel");
    EXPECT_TRUE(p.settingsMenu->gameObject()->activeSelf());
    p.settingsMenu->OnClose();

    p.help->press();
    GameObject* help = canvas->transform()->find("controlsHelpPanel")->gameObject();
    ASSERT_TRUE(help->activeSelf());
    // The columns are joined before searching, so the check does not depend on which column a
    // control lands in.
    std::string all;
    for (auto& t : p.controlsHelp->columns)
        all += t->text();
    EXPECT_NE(all.find("Handbrake: Space"), std::string::npos) << all;
    EXPECT_EQ(all.find("Jump"), std::string::npos) << "only the car's controls";
    key(KeyCode::F1);
    EXPECT_FALSE(help->activeSelf());
    // The body changes while the help is closed, and the heading after the next F1 shows that the
    // active body is asked for again on opening.
    active = game::Body::Robot;
    key(KeyCode::F1);
    EXPECT_TRUE(help->activeSelf());
    EXPECT_EQ(p.controlsHelp->heading->text(), "ROBOT CONTROLS");
}
