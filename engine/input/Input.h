#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

/// Stage of a touch in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen.
struct Touch {
    int fingerId = 0;                     ///< stable id while the finger stays down
    glm::vec2 position{0};                ///< screen pixels, origin bottom-left, y up
    glm::vec2 deltaPosition{0};           ///< movement since the previous frame
    TouchPhase phase = TouchPhase::Began; ///< what happened this frame
};

/// Sticks and triggers of a game controller (-1..1; triggers 0..1).
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
/// Buttons of a game controller (positions of a common layout: South is "A" on most pads).
enum class GamepadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

/// Something a device (or the automation driver) reported. It takes effect at the start of the next frame.
struct InputEvent {
    /// What happened.
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        GamepadAxisMoved,
        GamepadDown,
        GamepadUp,
        GamepadConnected,
        GamepadDisconnected
    };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None; ///< KeyDown, KeyUp
    int index = 0;               ///< mouse button (0 left, 1 right, 2 middle), finger id, pad axis or button
    glm::vec2 position{0}; ///< mouse or finger position in screen pixels (bottom-left origin); Scroll delta
    float value = 0;       ///< gamepad axis value
    glm::vec2 delta{0};    ///< MouseMove: movement in pixels (y up), also while the pointer is locked
};

/// Where the game's input comes from. There is one source at a time: with the devices, the window turns
/// keyboard, pointer, touch and controller events into input; with a script or a recorded play, the window
/// still draws and reports focus and its close, but every device event is dropped.
enum class InputSource { Devices, Script, Replay };

/// Keyboard, pointer, touches and game controller as the game reads them during a frame.
///
/// Devices queue events at any time; they are applied at the start of the next frame, so "went down this
/// frame" holds for exactly one frame. The state is class-wide and starts empty in every new world.
class Input {
public:
    // --- keyboard
    /// Whether the key is held.
    static bool getKey(KeyCode key);
    /// Whether the key went down this frame.
    static bool getKeyDown(KeyCode key);
    /// Whether the key went up this frame.
    static bool getKeyUp(KeyCode key);
    /// Whether any key or mouse button went down this frame.
    static bool anyKeyDown();

    // --- mouse (the pointer)
    /// Pointer position in screen pixels, origin bottom-left, y up.
    static glm::vec2 mousePosition();
    /// Whether a mouse button is held (0 left, 1 right, 2 middle).
    static bool getMouseButton(int button);
    /// Whether a mouse button went down this frame.
    static bool getMouseButtonDown(int button);
    /// Whether a mouse button went up this frame.
    static bool getMouseButtonUp(int button);
    /// Wheel movement this frame (y: away from the player is positive).
    static glm::vec2 mouseScrollDelta();
    /// Pointer movement this frame in pixels (y up); keeps counting while the pointer is locked.
    static glm::vec2 mouseDelta();

    // --- pointer lock
    /// Whether the pointer is locked to the window and hidden (mouse look); the window applies it.
    static bool cursorLocked();
    /// Locks and hides the pointer, or frees and shows it.
    static void setCursorLocked(bool locked);
    /// Whether the pointer is drawn (while not locked).
    static bool cursorVisible();
    /// Shows or hides the pointer.
    static void setCursorVisible(bool visible);

    // --- touches
    /// Number of fingers this frame (including ones that ended this frame).
    static int touchCount();
    /// A finger of this frame, 0 <= i < touchCount().
    static Touch getTouch(int i);
    /// Every finger of this frame.
    static const std::vector<Touch>& touches();

    // --- game controller
    /// Whether a controller is connected.
    static bool gamepadConnected();
    /// A stick or trigger value (0 without a controller).
    static float getGamepadAxis(GamepadAxis axis);
    /// Whether a controller button is held.
    static bool getGamepadButton(GamepadButton button);
    /// Whether a controller button went down this frame.
    static bool getGamepadButtonDown(GamepadButton button);

    // --- named axes
    /// A named axis, -1..1. "Horizontal" and "Vertical" come from WASD, the arrow keys and the left stick;
    /// a value set with `setAxis` takes precedence until cleared. Unknown names read 0.
    static float getAxis(std::string_view name);
    /// Holds a named axis at `value` (clamped to -1..1) until `clearAxis`.
    static void setAxis(std::string_view name, float value);
    /// Lets a named axis follow its devices again.
    static void clearAxis(std::string_view name);

    // --- feeding
    /// Queues a device event for the next frame.
    static void queue(const InputEvent& event);
    /// Applies the queued events now if the world has moved to a new frame since the last time
    /// (every query does this first, so nothing needs to call it).
    static void sync();
    /// Forgets every held key, button and finger (the window lost focus).
    static void releaseAll();

    // --- the source
    /// Where input comes from now (the devices in a new world).
    static InputSource source();
    /// Chooses where input comes from.
    static void setSource(InputSource source);
    /// Whether device events are taken (the source is the devices).
    static bool acceptsDevices();
    /// The window lost input focus: with the devices as the source, every held key, button and finger is
    /// let go and pointer motion not yet read is dropped; a script's or a recording's input stays as it is.
    static void focusLost();
    /// Called with every event as it takes effect, in order, at the start of a frame (a recorder of plays
    /// listens here); empty: none.
    static void setAppliedListener(std::function<void(const InputEvent&)> listener);
};

} // namespace engine
