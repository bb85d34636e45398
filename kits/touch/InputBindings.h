#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace kits::touch {

/// What the player can ask for, whatever the device.
enum class Action {
    Jump,         ///< robot: jump
    Sprint,       ///< robot: sprint while held
    Roll,         ///< robot: dodge roll
    MeleeWeak,    ///< robot: quick melee hit
    MeleeStrong,  ///< robot: heavy melee hit
    PowerUp,      ///< robot: area attack
    Fire,         ///< every form: fire the weapon while held
    Aim,          ///< robot: aim over the shoulder while held
    Brake,        ///< motorbike: handbrake (slides the rear)
    Boost,        ///< motorbike and flying bike: more thrust while held
    Ascend,       ///< flying bike: climb while held
    Descend,      ///< flying bike: sink while held
    ToBike,       ///< change into the motorbike
    ToRobot,      ///< change into the robot
    ToFlyingBike, ///< change into the flying bike
    Pause,        ///< pause the game
    Transform,    ///< garage: change between the car and the robot
    Count         ///< number of actions, not an action
};

/// One row of the binding table: every way to ask for an action.
struct Binding {
    Action action;                                  ///< the action
    std::string_view name;                          ///< its name in help texts and scripts
    std::vector<engine::KeyCode> keys;              ///< keyboard keys (any of them)
    int mouseButton = -1;                           ///< mouse button (0 left, 1 right), -1 for none
    std::optional<engine::GamepadButton> padButton; ///< controller button
    std::optional<engine::GamepadAxis> padTrigger;  ///< controller trigger pressed past half way
    std::string_view screenButton;                  ///< name of the on-screen button
    std::string_view screenCaption;                 ///< what the on-screen button says
};

/// How the player likes to look about (the settings): pitch inverted or not, and how fast the mouse turns.
struct LookPreferences {
    bool invertY = false;         ///< pushing the mouse or stick up looks down
    float mouseSensitivity = 1.f; ///< times the mouse's degrees per pixel
};

/// The one table that maps actions to keys, mouse, gamepad and on-screen buttons. Movement comes from the
/// axes "Horizontal"/"Vertical" (WASD, arrows, left stick, on-screen joystick) and looking from the mouse
/// (while the pointer is locked), the right stick and the on-screen look pad ("LookX"/"LookY").
class InputBindings {
public:
    /// Every row, in `Action` order.
    static const std::vector<Binding>& table();
    /// The row of one action.
    static const Binding& of(Action action);
    /// Whether the game's controls read nothing now: while the system holds the game (a full-screen ad)
    /// and for the rest of the frame in which it lets go, so the key that closed the ad does not also act
    /// on the game behind it.
    static bool heldBySystem();
    /// Whether any device holds the action.
    static bool held(Action action);
    /// Whether any device started the action this frame (not when a panel's keyboard focus took this
    /// frame's keys).
    static bool pressed(Action action);
    /// Whether the action ended this frame on the device that held it.
    static bool released(Action action);
    /// Movement axis "Horizontal" or "Vertical", -1..1, from keys, stick, scripts and the on-screen joystick.
    static float axis(std::string_view name);
    /// Look input of this frame in degrees (x: yaw to the right, y: pitch up), from the mouse while the
    /// pointer is locked, the right stick, the on-screen look pad and scripts ("LookX"/"LookY" in degrees
    /// per second), after the look preferences (the mouse's sensitivity, the pitch inverted).
    static glm::vec2 look(float dt);
    /// The look preferences in force (defaults in a fresh world).
    static LookPreferences lookPreferences();
    /// Sets the look preferences (the sensitivity is kept between 0.1 and 5).
    static void setLookPreferences(LookPreferences preferences);
    /// Mouse degrees per pixel at sensitivity 1.
    static constexpr float mouseDegreesPerPixel = 0.15f;
    /// Stick and look-pad degrees per second at full deflection.
    static constexpr float stickDegreesPerSecond = 160.f;
    /// A help line per action: "Jump: Space / pad South / on screen Jump".
    static std::vector<std::string> helpLines();
};

} // namespace kits::touch
