#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"

namespace game {

/// One thing the settings panel changes.
enum class SettingRow {
    MusicVolume,
    EffectsVolume,
    Shadows,
    DrawDistance,
    Vsync,
    Fullscreen,
    InvertLook,
    MouseSensitivity,
    OnScreenControls,
};

/// The settings panel: a row per setting that shows its value, and "Restore defaults". Pressing a row
/// (click, Enter, pad "A") moves its value on, going round at the end; with the row focused, Left and Right
/// (keys, d-pad, left stick) step it down and up. Every change is stored and put into effect at once.
class SettingsMenu : public engine::Behaviour {
public:
    /// A row: its button and the label that shows its value.
    struct Row {
        SettingRow setting;                     ///< what the row changes
        engine::Ref<engine::ui::Button> button; ///< the row itself
        engine::Ref<engine::ui::Text> value;    ///< its value in words
    };
    /// The rows, top to bottom.
    std::vector<Row> rows;

    /// Every row of the panel, in the order it shows them.
    static const std::vector<SettingRow>& allRows();
    /// A row's name on the panel ("Music volume").
    static std::string title(SettingRow row);
    /// A row's value in words ("80%", "Medium", "On").
    static std::string valueText(SettingRow row, const GameSettings& s);
    /// The settings with one row stepped up (+1) or down (-1); `wrap` goes round past either end.
    static GameSettings stepped(GameSettings s, SettingRow row, int direction, bool wrap);

    /// Shows the panel with the stored values.
    void OnSettings();
    /// Hides the panel.
    void OnClose();
    /// Steps a row, stores the settings and puts them into effect.
    void step(SettingRow row, int direction, bool wrap = false);
    /// Forgets every stored setting and puts the defaults into effect.
    void OnRestoreDefaults();
    /// Writes every row's value.
    void refresh();
    /// The settings the panel shows.
    const GameSettings& settings() const { return settings_; }

protected:
    void onEnable() override;
    void update() override;

private:
    GameSettings settings_;
    bool stickHeld_ = false;
};

} // namespace game
