/*
 * Runs the settings panel: each row steps one field of settings_, and the change is saved, applied
 * and shown at once. stepped works out the new value without touching the menu, using stepChoice
 * for lists and switches and stepValue for volumes and sensitivity; step then stores it. onEnable
 * reloads the saved settings, so the panel starts from what is stored. update turns Left, Right or
 * a stick push into a step for the focused row, and only while the current focus navigator sits on
 * this panel's object.
 */
#include "game/ui_framework/SettingsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"

namespace game {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

namespace {

// Moves a choice of `count` values by `direction`, stopping at the ends or going round.
int stepChoice(int value, int count, int direction, bool wrap) {
    // With 4 values, going on from 3 gives 0 when wrapping and stays 3 when not. Going back from 0
    // gives -1, whose remainder is -1 in C++; adding count before the second remainder turns it
    // into 3.
    const int next = value + direction;
    if (wrap) return (next % count + count) % count;
    return std::clamp(next, 0, count - 1);
}

// Moves a value on a grid from `low` to `high` in `step`s.
float stepValue(float value, float low, float high, float step, int direction, bool wrap) {
    // Rounded because steps such as 0.1 are not exact in binary. 0 to 1 by 0.1 has 11 positions,
    // 0.25 to 3 by 0.25 has 12; the + 1 counts both ends.
    const int count = static_cast<int>(std::lround((high - low) / step)) + 1;
    // A value off the grid is first moved to the nearest position: 0.34 is position 3, so a step
    // up gives 0.4. One outside the range starts from the nearer end.
    const int at = std::clamp(static_cast<int>(std::lround((value - low) / step)), 0, count - 1);
    // Computed afresh from low, so rounding errors do not pile up over many steps.
    return low + step * static_cast<float>(stepChoice(at, count, direction, wrap));
}

std::string onOff(bool on) {
    return on ? "On" : "Off";
}

std::string percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

} // namespace

const std::vector<SettingRow>& SettingsMenu::allRows() {
    using R = SettingRow;
    static const std::vector<SettingRow> rows = {
        R::MusicVolume, R::EffectsVolume, R::Shadows,          R::DrawDistance,    R::Vsync,
        R::Fullscreen,  R::InvertLook,    R::MouseSensitivity, R::OnScreenControls};
    return rows;
}

std::string SettingsMenu::title(SettingRow row) {
    switch (row) {
    case SettingRow::MusicVolume:
        return "Music volume";
    case SettingRow::EffectsVolume:
        return "Effects volume";
    case SettingRow::Shadows:
        return "Shadows";
    case SettingRow::DrawDistance:
        return "Draw distance";
    case SettingRow::Vsync:
        return "Vertical sync";
    case SettingRow::Fullscreen:
        return "Full screen";
    case SettingRow::InvertLook:
        return "Invert look";
    case SettingRow::MouseSensitivity:
        return "Mouse sensitivity";
    case SettingRow::OnScreenControls:
        return "On-screen controls";
    }
    return "";
}

std::string SettingsMenu::valueText(SettingRow row, const GameSettings& s) {
    switch (row) {
    case SettingRow::MusicVolume:
        return percent(s.musicVolume);
    case SettingRow::EffectsVolume:
        return percent(s.effectsVolume);
    case SettingRow::Shadows: {
        // Indexed by the enum's number, so the order must match the enum, and the length must
        // match the 4 passed in stepped.
        static const char* const names[] = {"Off", "Low", "Medium", "High"};
        return names[static_cast<int>(s.shadows)];
    }
    case SettingRow::DrawDistance: {
        static const char* const names[] = {"Near", "Medium", "Far"};
        return names[static_cast<int>(s.drawDistance)];
    }
    case SettingRow::Vsync:
        return onOff(s.vsync);
    case SettingRow::Fullscreen:
        return onOff(s.fullscreen);
    case SettingRow::InvertLook:
        return onOff(s.invertLook);
    case SettingRow::MouseSensitivity: {
        char text[16];
        std::snprintf(text, sizeof text, "%.2fx", static_cast<double>(s.mouseSensitivity));
        return text;
    }
    case SettingRow::OnScreenControls:
        return onOff(s.onScreenControls);
    }
    return "";
}

GameSettings SettingsMenu::stepped(GameSettings s, SettingRow row, int direction, bool wrap) {
    switch (row) {
    case SettingRow::MusicVolume:
        s.musicVolume = stepValue(s.musicVolume, 0.f, 1.f, 0.1f, direction, wrap);
        break;
    case SettingRow::EffectsVolume:
        s.effectsVolume = stepValue(s.effectsVolume, 0.f, 1.f, 0.1f, direction, wrap);
        break;
    case SettingRow::Shadows:
        s.shadows = static_cast<ShadowSetting>(stepChoice(static_cast<int>(s.shadows), 4, direction, wrap));
        break;
    case SettingRow::DrawDistance:
        s.drawDistance =
            static_cast<DrawDistance>(stepChoice(static_cast<int>(s.drawDistance), 3, direction, wrap));
        break;
    case SettingRow::Vsync:
        // A switch is a choice of two: without wrapping, stepping up gives On and stepping down
        // gives Off, whatever it was before; with wrapping either direction flips it.
        s.vsync = stepChoice(s.vsync ? 1 : 0, 2, direction, wrap) == 1;
        break;
    case SettingRow::Fullscreen:
        s.fullscreen = stepChoice(s.fullscreen ? 1 : 0, 2, direction, wrap) == 1;
        break;
    case SettingRow::InvertLook:
        s.invertLook = stepChoice(s.invertLook ? 1 : 0, 2, direction, wrap) == 1;
        break;
    case SettingRow::MouseSensitivity:
        s.mouseSensitivity = stepValue(s.mouseSensitivity, 0.25f, 3.f, 0.25f, direction, wrap);
        break;
    case SettingRow::OnScreenControls:
        s.onScreenControls = stepChoice(s.onScreenControls ? 1 : 0, 2, direction, wrap) == 1;
        break;
    }
    return s;
}

void SettingsMenu::OnSettings() {
    gameObject()->setActive(true);
    gameObject()->transform()->setAsLastSibling(); // over the panel that opened it
    refresh();
}

void SettingsMenu::OnClose() {
    gameObject()->setActive(false);
}

void SettingsMenu::step(SettingRow row, int direction, bool wrap) {
    settings_ = stepped(settings_, row, direction, wrap);
    settings_.save();
    settings_.apply();
    refresh();
}

void SettingsMenu::OnRestoreDefaults() {
    GameSettings::restoreDefaults();
    // restoreDefaults is static and leaves settings_ as it was, so the member is loaded again;
    // otherwise the next step would save the old values back.
    settings_ = GameSettings::load();
    settings_.apply();
    refresh();
}

void SettingsMenu::refresh() {
    for (const Row& r : rows)
        if (r.value) r.value->setText("<  " + valueText(r.setting, settings_) + "  >");
}

void SettingsMenu::onEnable() {
    settings_ = GameSettings::load();
    refresh();
}

void SettingsMenu::update() {
    auto* keys = engine::ui::FocusNavigator::current();
    if (!keys || keys->gameObject() != gameObject() || engine::ui::FocusNavigator::inputTakenThisFrame())
        return;
    const float stick = Input::getGamepadAxis(GamepadAxis::LeftX);
    const bool pushed = std::abs(stick) > 0.5f;
    int direction = 0;
    if (Input::getKeyDown(KeyCode::LeftArrow) || Input::getGamepadButtonDown(GamepadButton::DpadLeft))
        direction = -1;
    if (Input::getKeyDown(KeyCode::RightArrow) || Input::getGamepadButtonDown(GamepadButton::DpadRight))
        direction = 1;
    // Only the frame where the stick passes half way counts: held at 0.8 it steps once, and it
    // must come back to 0.5 or less before it can step again.
    if (pushed && !stickHeld_) direction = stick > 0 ? 1 : -1;
    stickHeld_ = pushed;
    if (direction == 0) return;
    engine::ui::Button* focused = keys->focused();
    for (const Row& r : rows) {
        // The test for no focus also keeps a row with an unset button from matching null.
        if (!focused || r.button.get() != focused) continue;
        // the row takes Left and Right: the focus stays on it
        engine::ui::FocusNavigator::takeInputThisFrame();
        step(r.setting, direction);
        return;
    }
}

} // namespace game
