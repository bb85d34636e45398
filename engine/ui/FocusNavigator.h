#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Color.h"

namespace engine::ui {

class Button;

/// Keyboard and gamepad control of the buttons below this object: the arrow keys, the d-pad and the left
/// stick move the focus to the nearest button in that direction, Enter or Space (or the pad's south button,
/// "A") presses the focused button, Escape (or the pad's east button, "B") presses the first usable button
/// of `cancelButtons` (or, without one, of `cancelNames`).
///
/// Every screen or modal panel carries its own navigator. Only the one enabled last (and still active)
/// reads the input, so a panel opened over a screen takes the focus and hands it back when it closes.
/// A gold frame marks the focused button once the keyboard or a pad has been used, also on a panel that a
/// key or a pad button has just opened (the pause key).
///
/// An automatic navigator is one the shared look of panels adds to every panel, however the panel was
/// built: it reads the keys only while it has a button to focus, leaves them to a navigator on its own
/// object or one around it, and (with `onlyWhileTimeStopped`) only while the game's time stands still, so
/// a plate on the HUD never takes the keys that drive the game.
class FocusNavigator : public Behaviour {
public:
    /// The button focused first when this navigator takes over (none: the first usable button).
    Ref<Button> firstSelected;
    /// Pressed by the back key or the pad's "B": the first that is active and interactable.
    std::vector<Ref<Button>> cancelButtons;
    /// Colour of the focus frame.
    Color frameColor{1.f, 0.78f, 0.1f, 1.f};
    /// Thickness of the focus frame in reference units.
    float frameWidth = 4.f;
    /// Without a usable `cancelButtons` entry, the back key presses the first usable button below whose
    /// object has one of these names, tried in this order.
    std::vector<std::string> cancelNames;
    /// Added by the panels' look rather than by a screen (see the class comment); it focuses its first
    /// button as soon as it takes the keys, so one Enter answers the panel and one arrow moves on.
    bool automatic = false;
    /// An automatic navigator that reads the keys only while the game's time scale is 0.
    bool onlyWhileTimeStopped = false;

    /// The navigator that reads the input now: the last one enabled that is still active, or none.
    static FocusNavigator* current();
    /// The focused button, or none.
    Button* focused() const;
    /// Focuses a button (it should be one of `candidates()`).
    void focus(Button* button);
    /// Moves the focus towards `direction` (screen axes, y up) to the nearest button that way; the focus
    /// stays where it is when there is none. Without a focus, the first button is focused.
    void move(glm::vec2 direction);
    /// Presses the focused button (focuses the first one if there is none yet).
    void submit();
    /// Presses the first usable cancel button, if any; answers whether one was pressed.
    bool cancel();
    /// The buttons the focus can go to: active, enabled and interactable, below this object, in hierarchy
    /// order.
    std::vector<Button*> candidates() const;
    /// Whether a navigator already acted on this frame's keys (so others leave them alone).
    static bool inputTakenThisFrame();
    /// Claims this frame's keys for a control inside the current navigator's panel (a row that changes its
    /// value with Left and Right): no navigator acts on them, and the focus frame shows.
    static void takeInputThisFrame();
    /// Whether the focus frame is showing.
    bool frameShowing() const;
    /// Whether this navigator may read the keys now: active and enabled, and for an automatic one the
    /// further conditions of the class comment.
    bool eligible() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

private:
    void ensureFocus();
    void placeFrame();
    Ref<Button> focused_;
    Ref<GameObject> frame_;
    bool stickHeld_ = false;
};

} // namespace engine::ui
