/*
 * Builds the settings dialog on a canvas of its own, and the buttons that open it. settingsPanel
 * lays out headings and rows from the top down and records each row's button and value text in the
 * SettingsMenu; clicks on the rows, on restore and on close all end up in that menu. The dialog is
 * returned hidden, and settingsButton connects a button on another panel to it.
 */
#include "content/common/SettingsPanel.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/SettingsMenu.h"
#include "game/ui_framework/UiLook.h"

namespace content::common {

using game::SettingRow;
using game::SettingsMenu;
using game::TextStyles;
using game::UiLook;
namespace ui = engine::ui;

namespace {

// over the HUD (10) and the garage's persistent interface (20), under its gift overlay and the messages
constexpr int kSortingOrder = 50;

// The object name of a row: the setting it changes.
std::string rowName(SettingRow row) {
    switch (row) {
    case SettingRow::MusicVolume:
        return "musicVolume";
    case SettingRow::EffectsVolume:
        return "effectsVolume";
    case SettingRow::Shadows:
        return "shadows";
    case SettingRow::DrawDistance:
        return "drawDistance";
    case SettingRow::Vsync:
        return "vsync";
    case SettingRow::Fullscreen:
        return "fullscreen";
    case SettingRow::InvertLook:
        return "invertLook";
    case SettingRow::MouseSensitivity:
        return "mouseSensitivity";
    case SettingRow::OnScreenControls:
        return "onScreenControls";
    }
    // Reached by a value without a case above; such rows would all share this name.
    return "setting";
}

} // namespace

SettingsMenu* settingsPanel() {
    auto* canvas = engine::GameObject::create("SettingsCanvas");
    auto* c = canvas->addComponent<ui::Canvas>();
    c->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    c->setReferenceResolution({1280, 720});
    // Weighs width and height equally when the screen's shape differs from the reference; at
    // 2560x1440 one unit is two pixels.
    c->setMatchWidthOrHeight(0.5f);
    c->setSortingOrder(kSortingOrder);
    // Raised by 10 units, a height of 556 leaves 72 above and 92 below on a 720-unit canvas.
    constexpr glm::vec2 size{680, 556};
    // between the top bar of the garage (70 units) and a menu's ad banner (90 units)
    auto* panel = UiLook::element(canvas, "settingsPanel", {0.5f, 0.5f}, size, {0, 10});
    // the menu reads Left and Right before the panel's focus does
    auto* menu = panel->addComponent<SettingsMenu>();
    UiLook::dialogBackground(panel);
    auto* title = UiLook::element(panel, "title", {0.5f, 1.f}, {size.x - 40, 40}, {0, -25});
    UiLook::label(title, "titleText", "SETTINGS", TextStyles::HeadingStyleA)->setFontSize(34);

    using R = SettingRow;
    const std::vector<std::pair<const char*, std::vector<R>>> sections = {
        {"SOUND", {R::MusicVolume, R::EffectsVolume}},
        {"GRAPHICS", {R::Shadows, R::DrawDistance, R::Vsync, R::Fullscreen}},
        {"CONTROLS", {R::InvertLook, R::MouseSensitivity, R::OnScreenControls}},
    };
    // The centre of the next slot, measured down from the panel's top edge. Three headings at 28
    // and nine rows at 38 bring it to -490, so the last row is centred at -452 and ends at -469.
    // The bottom buttons begin at -494; one more row would run into them unless the panel grows.
    float y = -64;
    engine::Ref<SettingsMenu> self(menu);
    for (const auto& [heading, rows] : sections) {
        // the heading stands a little above its slot, clear of the focus frame of the row below
        auto* h =
            UiLook::element(panel, std::string(heading) + "Heading", {0.5f, 1.f}, {600, 22}, {0, y + 2});
        auto* headingText =
            UiLook::label(h, "headingText", heading, TextStyles::ContentStyleA, ui::TextAnchor::MiddleLeft);
        headingText->setFontSize(16);
        // Inset by 12, so the heading lines up with the row names, which also start 12 units in.
        ui::rectTransformOf(headingText->gameObject())->stretch(12, 0, 12, 0);
        y -= 28;
        for (R row : rows) {
            // The button's own caption stays empty because the setting's name and value are
            // separate labels at its two ends.
            auto* b = UiLook::button(panel, rowName(row), "", {0.5f, 1.f}, {600, 34}, {0, y},
                                     ui::rgba8(28, 52, 96, 255), "caption");
            auto* left = UiLook::element(b->gameObject(), "name", {0.f, 0.5f}, {330, 34}, {177, 0});
            UiLook::label(left, "nameText", SettingsMenu::title(row), TextStyles::ContentStyleA,
                          ui::TextAnchor::MiddleLeft)
                ->setFontSize(20);
            auto* right = UiLook::element(b->gameObject(), "value", {1.f, 0.5f}, {250, 34}, {-137, 0});
            auto* value =
                UiLook::label(right, "valueText", "", TextStyles::ButtonStyleA, ui::TextAnchor::MiddleRight);
            value->setFontSize(20);
            // The row is captured by value, since the loop variable is gone by the time of a
            // click.
            b->onClick().addListener([self, row] {
                if (self) self->step(row, 1, true);
            });
            // Pushed in the order shown, top to bottom, so the first entry is the music volume.
            // The value label was made empty and is handed over here for the menu to fill.
            menu->rows.push_back({row, b, value});
            y -= 38;
        }
    }
    auto* defaults =
        UiLook::button(panel, "OnRestoreDefaults", "Restore defaults", {0.5f, 0.f}, {260, 52}, {-150, 36});
    defaults->onClick().addListener([self] {
        if (self) self->OnRestoreDefaults();
    });
    auto* close =
        UiLook::button(panel, "close", "CLOSE", {0.5f, 0.f}, {200, 52}, {150, 36}, UiLook::confirmColor);
    close->onClick().addListener([self] {
        if (self) self->OnClose();
    });
    // the panel keeps the keys while it is up, over a menu's own focus too; Escape / "B" closes it
    auto* keys = panel->addComponent<ui::FocusNavigator>();
    // Must come after the loop above: front() needs at least one row.
    keys->firstSelected = menu->rows.front().button;
    keys->cancelButtons = {close};
    // Hides the panel but leaves its canvas object active, so activating the panel is enough to
    // show it again.
    panel->setActive(false);
    return menu;
}

// Each button made here holds its own handle to the menu, so several panels can open the same one.
// The object is named "OnSettings" whatever its caption, so two under one parent would share that
// name.
ui::Button* settingsButton(engine::GameObject* parent, SettingsMenu* menu, const std::string& caption,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    auto* b = UiLook::button(parent, "OnSettings", caption, anchor, size, offset);
    engine::Ref<SettingsMenu> m(menu);
    b->onClick().addListener([m] {
        if (m) m->OnSettings();
    });
    return b;
}

} // namespace content::common
