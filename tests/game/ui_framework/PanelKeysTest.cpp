#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "game/ui_framework/UiLook.h"
#include "kits/touch/InputBindings.h"

using namespace engine;
using game::UiLook;

namespace {

// The in-game panels as the scenes build them: plates of the shared look with buttons named after their
// handlers, under a HUD canvas that also holds a button of its own (the pause button).
struct PanelKeys : ::testing::Test {
    engine::testing::TestWorld tw;
    GameObject* hud = nullptr;
    std::map<std::string, int> presses;

    PanelKeys() {
        ui::Canvas::setScreenSize({1280, 720});
        hud = GameObject::create("GamePlayHud");
        hud->addComponent<ui::Canvas>();
        button(hud, "OnPause", {560, 300});
    }
    ui::Button* button(GameObject* parent, const std::string& name, glm::vec2 at) {
        auto* b = UiLook::button(parent, name, name, {0.5f, 0.5f}, {160, 60}, at);
        b->onClick().addListener([this, name] { ++presses[name]; });
        return b;
    }
    // A plate panel with its buttons in a row, left to right.
    GameObject* plate(const std::string& name, std::initializer_list<const char*> buttons) {
        auto* p = UiLook::element(hud, name, {0.5f, 0.5f}, {720, 360});
        UiLook::panelBackground(p);
        float x = -200;
        for (const char* b : buttons) {
            button(p, b, {x, -120});
            x += 200;
        }
        p->setActive(false);
        return p;
    }
    void key(KeyCode k) {
        Input::queue({InputEvent::Kind::KeyDown, k, 0, {}, 0});
        tw.frames(1);
        Input::queue({InputEvent::Kind::KeyUp, k, 0, {}, 0});
        tw.frames(1);
    }
    void pad(GamepadButton b) {
        Input::queue({InputEvent::Kind::GamepadDown, KeyCode::None, static_cast<int>(b), {}, 0});
        tw.frames(1);
        Input::queue({InputEvent::Kind::GamepadUp, KeyCode::None, static_cast<int>(b), {}, 0});
        tw.frames(1);
    }
};

} // namespace

// Over a paused game every plate panel answers the keys and the pad: one Enter, Space or "A" presses its
// first button, the arrows move the focus, Escape or "B" presses its way out.
TEST_F(PanelKeys, PanelsOverAPausedGameAnswerTheKeysAndThePad) {
    struct Case {
        const char* panel;
        std::initializer_list<const char*> buttons;
        const char* first; // what Enter presses
        const char* right; // what Enter presses after one step right
        const char* back;  // what Escape presses
    };
    const Case cases[] = {
        {"pausePanel", {"OnResume", "Restart", "Back"}, "OnResume", "Restart", "OnResume"},
        {"rewardedVideoPanel",
         {"LaterClick", "WatchVideoClick"},
         "LaterClick",
         "WatchVideoClick",
         "LaterClick"},
        {"levelFailPanel", {"Back", "Restart"}, "Back", "Restart", "Back"},
        {"levelCompletePanel", {"Back", "Restart", "Next"}, "Back", "Restart", "Back"},
        {"rateUS", {"NotNow", "RateUS"}, "NotNow", "RateUS", "NotNow"},
        {"wreckPanel", {"WatchVideoClick", "Restart", "Back"}, "WatchVideoClick", "Restart", "Back"},
    };
    tw.setTimeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        GameObject* p = plate(c.panel, c.buttons);
        p->setActive(true);
        tw.frames(1);
        presses.clear();
        key(KeyCode::Return);
        EXPECT_EQ(presses[c.first], 1) << "one Enter answers a panel";
        key(KeyCode::RightArrow);
        key(KeyCode::Space);
        EXPECT_EQ(presses[c.right], c.right == c.first ? 2 : 1);
        pad(GamepadButton::South);
        EXPECT_EQ(presses[c.right], c.right == c.first ? 3 : 2);
        presses[c.back] = 0;
        key(KeyCode::Escape);
        EXPECT_EQ(presses[c.back], 1);
        pad(GamepadButton::East);
        EXPECT_EQ(presses[c.back], 2);
        EXPECT_EQ(presses["OnPause"], 0) << "the HUD behind never sees the keys";
        destroy(p);
        tw.frames(1);
    }
}

// While play runs the keys drive the game: a plate on the HUD takes none of them, and a panel's back key
// is not also the game's pause key in the same frame.
TEST_F(PanelKeys, WhilePlayRunsPlatesLeaveTheKeysToTheGame) {
    GameObject* p = plate("pausePanel", {"OnResume", "Back"});
    p->setActive(true);
    tw.frames(1);
    EXPECT_EQ(ui::FocusNavigator::current(), nullptr);
    key(KeyCode::Return);
    key(KeyCode::Escape);
    EXPECT_TRUE(presses.empty());

    tw.setTimeScale(0);
    Input::queue({InputEvent::Kind::KeyDown, KeyCode::Escape, 0, {}, 0});
    tw.frames(1);
    EXPECT_EQ(presses["OnResume"], 1);
    EXPECT_FALSE(kits::touch::InputBindings::pressed(kits::touch::Action::Pause))
        << "the pause key that resumed is not read again as a pause";
}

// A dialog (a panel that dims the screen behind it) waits for its answer even while play runs, and a
// plate inside a screen that has its own navigator leaves the keys to that screen.
TEST_F(PanelKeys, DialogsAnswerAlwaysAndScreensKeepTheirOwnKeys) {
    auto* briefing = UiLook::element(hud, "panel", {0.5f, 0.5f}, {820, 320});
    UiLook::dialogBackground(briefing);
    button(briefing, "ok", {0, -110});
    tw.frames(1);
    key(KeyCode::Return);
    EXPECT_EQ(presses["ok"], 1);
    destroy(briefing);

    auto* screen = UiLook::element(hud, "screen", {0.5f, 0.5f}, {1200, 700});
    auto* own = screen->addComponent<ui::FocusNavigator>();
    auto* card = UiLook::element(screen, "card", {0.5f, 0.5f}, {400, 300});
    UiLook::panelBackground(card);
    button(card, "OnSelect", {0, 0});
    tw.setTimeScale(0);
    tw.frames(1);
    EXPECT_EQ(ui::FocusNavigator::current(), own);
}
