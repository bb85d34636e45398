#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace game {

/// How much shadow the renderer draws: none, or one of the drawing qualities.
enum class ShadowSetting { Off, Low, Medium, High };

/// How far the view reaches in the city.
enum class DrawDistance { Near, Medium, Far };

/// The player's settings: sound, drawing and controls. Kept in the preference store under keys of their
/// own ("Settings.*"), read at every start and applied at once when changed: the music and effects volumes
/// go to the mixer's groups, the shadows and the draw distance to the renderer's knobs and the scene's
/// light and cameras, the look preferences to the binding table, the on-screen controls to the touch kit,
/// full screen and vertical sync to the window (through the app's display hook).
class GameSettings {
public:
    float musicVolume = 0.8f;                      ///< 0..1
    float effectsVolume = 1.f;                     ///< 0..1
    ShadowSetting shadows = ShadowSetting::Medium; ///< shadow detail (Medium is the renderer's default)
    DrawDistance drawDistance = DrawDistance::Far; ///< how far the view reaches
    bool vsync = true;                             ///< wait for the display's refresh
    bool fullscreen = false;                       ///< desktop-sized full screen
    bool invertLook = false;                       ///< pushing up looks down
    float mouseSensitivity = 1.f;                  ///< 0.25..3, times the standard mouse speed
    bool onScreenControls = false;                 ///< show the on-screen controls on the desktop too

    /// Every key the settings are kept under starts with this.
    static constexpr std::string_view kKeyPrefix = "Settings.";

    /// The settings as stored; a value never stored, or out of its range, reads as its default (kept in
    /// range).
    static GameSettings load();
    /// Stores every value, in one save.
    void save() const;
    /// Removes every stored value: the next `load` answers the defaults.
    static void restoreDefaults();
    /// Puts the settings into effect now and for every scene loaded later in this world.
    void apply() const;
    /// `load` then `apply`: what a start does.
    static void applyStored();

    /// The metres the view reaches at a draw distance (0: as far as the scene sets).
    static float drawDistanceMetres(DrawDistance distance);
    /// Keeps the on-screen controls shown whatever the setting (a phone, or `--touch-ui`); set by the app.
    static void setOnScreenControlsRequired(bool required);
    /// What the window does with full screen and vertical sync; the app sets it once it has a window.
    static void setDisplayHook(std::function<void(bool fullscreen, bool vsync)> hook);

    /// Whether two settings hold the same values.
    bool operator==(const GameSettings&) const = default;

private:
    static void applyToScene(const GameSettings& s);
};

} // namespace game
