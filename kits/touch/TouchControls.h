#pragma once
#include <string>
#include <string_view>

namespace kits::touch {

/// The on-screen controls' shared state: named axes ("Horizontal", "Vertical", "LookX", "LookY") set by
/// virtual joysticks and named buttons held by on-screen buttons. Class-wide, reset with every world.
class TouchControls {
public:
    /// A named axis, -1..1 (0 when no on-screen control moves it).
    static float axis(std::string_view name);
    /// Sets a named axis (clamped to -1..1).
    static void setAxis(std::string_view name, float value);
    /// Puts a named axis back to 0 (a joystick let go).
    static void ResetAxis(std::string_view name);
    /// Whether an on-screen button is held.
    static bool buttonHeld(std::string_view name);
    /// Whether an on-screen button went down in the current frame.
    static bool buttonDown(std::string_view name);
    /// Whether an on-screen button went up in the current frame.
    static bool buttonUp(std::string_view name);
    /// Presses or releases an on-screen button.
    static void setButton(std::string_view name, bool held);
    /// Releases every button and centres every axis (the controls were hidden or the window lost focus).
    static void releaseAll();

    /// Whether the on-screen controls are drawn: on touch screens, or when asked for on the desktop.
    static bool visible();
    /// Draws the on-screen controls on the desktop too (the `--touch-ui` option); every new world starts
    /// without it.
    static void setForcedOn(bool on);
    /// Whether the desktop asked for the on-screen controls.
    static bool forcedOn();
    /// Notes that the screen was touched (the controls then show for the rest of the run).
    static void noteTouch();
};

} // namespace kits::touch
