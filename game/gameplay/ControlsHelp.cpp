/*
 * Builds the controls help as plain text from the binding table. keyWord, keysWords and padWord
 * turn one binding into words; line joins them for a single action, and sections and forBody
 * gather the results under headings. No state is kept: each call reads InputBindings again, so the
 * text follows the table as it stands then. The moving and looking entries are fixed text and do
 * not come from the table.
 */
#include "game/gameplay/ControlsHelp.h"

namespace game {

using engine::GamepadAxis;
using engine::KeyCode;
using kits::touch::Action;
using kits::touch::InputBindings;

std::string ControlsHelp::keyWord(KeyCode key) {
    const auto k = static_cast<int>(key);
    // Relies on Alpha0 to Alpha9 having consecutive values, so the distance from Alpha0 is the
    // digit: Alpha2 gives "2".
    if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
        return std::to_string(k - static_cast<int>(KeyCode::Alpha0));
    switch (key) {
    case KeyCode::LeftShift:
        return "Left Shift";
    case KeyCode::RightShift:
        return "Right Shift";
    case KeyCode::LeftControl:
        return "Left Ctrl";
    case KeyCode::RightControl:
        return "Right Ctrl";
    case KeyCode::LeftAlt:
        return "Left Alt";
    case KeyCode::RightAlt:
        return "Right Alt";
    case KeyCode::Escape:
        return "Esc";
    case KeyCode::Return:
        return "Enter";
    case KeyCode::UpArrow:
        return "Up";
    case KeyCode::DownArrow:
        return "Down";
    case KeyCode::LeftArrow:
        return "Left";
    case KeyCode::RightArrow:
        return "Right";
    default:
        // Keys without wording of their own here keep the engine's name for them.
        return std::string(engine::keyName(key));
    }
}

std::string ControlsHelp::keysWords(Action action) {
    const kits::touch::Binding& b = InputBindings::of(action);
    std::string out;
    // The separator goes in front of every word but the first, so one key stands alone and two
    // entries read "F / left mouse button".
    const auto add = [&](const std::string& word) { out += (out.empty() ? "" : " / ") + word; };
    for (KeyCode k : b.keys) {
        // the right-hand twin of a modifier is not worth a place in the list
        if (k == KeyCode::RightShift || k == KeyCode::RightControl || k == KeyCode::RightAlt) continue;
        add(keyWord(k));
    }
    // Only buttons 0 and 1 have wording; another value adds nothing to the list.
    if (b.mouseButton == 0) add("left mouse button");
    if (b.mouseButton == 1) add("right mouse button");
    return out;
}

std::string ControlsHelp::padWord(Action action) {
    const kits::touch::Binding& b = InputBindings::of(action);
    // Indexed by the numeric value of the pad button, so the order must match that enum: value 0
    // is "A", value 9 is "LB".
    static const char* const pad[] = {"A",     "B",        "X",          "Y",           "Back",
                                      "Guide", "Start",    "left stick", "right stick", "LB",
                                      "RB",    "d-pad up", "d-pad down", "d-pad left",  "d-pad right"};
    // A button takes precedence: when a binding has both a button and a trigger, only the button
    // is named.
    if (b.padButton) return pad[static_cast<int>(*b.padButton)];
    if (b.padTrigger) return b.padTrigger == GamepadAxis::RightTrigger ? "RT" : "LT";
    return "";
}

std::string ControlsHelp::line(Action action) {
    std::string out = std::string(InputBindings::of(action).name) + ": " + keysWords(action);
    // An action without a pad control ends after its keys, with no empty "/ pad" behind it.
    if (const std::string pad = padWord(action); !pad.empty()) out += " / pad " + pad;
    return out;
}

// Joins the body's actions, the changes and the pause into one list, then walks it once to fill
// all three sections, so they share the same order. The keyboard section gets a line for each
// action; the other two leave out actions they have no control for.
std::vector<ControlsHelp::Section> ControlsHelp::forBody(Body body, const std::vector<Action>& changes) {
    std::vector<Action> actions = BodyControls::actions(body);
    actions.insert(actions.end(), changes.begin(), changes.end());
    actions.push_back(Action::Pause);
    const bool onFoot = body == Body::Robot;
    const std::string move = onFoot ? "Move" : "Steer and throttle";
    const std::string look = onFoot ? "Look" : "Look about";
    Section keys{"KEYBOARD AND MOUSE", {move + ": W A S D / arrows", look + ": mouse"}};
    Section pad{"GAMEPAD", {move + ": left stick", look + ": right stick"}};
    Section touch{"TOUCH", {move + ": left joystick", look + ": right pad"}};
    for (Action a : actions) {
        const kits::touch::Binding& b = InputBindings::of(a);
        const std::string name = std::string(b.name) + ": ";
        keys.lines.push_back(name + keysWords(a));
        if (const std::string p = padWord(a); !p.empty()) pad.lines.push_back(name + p);
        // The caption is the one on the screen button; an action without one has no touch line.
        if (!b.screenCaption.empty()) touch.lines.push_back(name + std::string(b.screenCaption) + " button");
    }
    // The order is part of the contract: ControlsHelpPanel fills its columns by index, 0 keyboard,
    // 1 gamepad, 2 touch.
    return {keys, pad, touch};
}

std::string ControlsHelp::title(Body body) {
    switch (body) {
    case Body::Robot:
        return "ROBOT";
    case Body::Bike:
        return "MOTORBIKE";
    case Body::FlyingBike:
        return "FLYING BIKE";
    case Body::Car:
        return "CAR";
    }
    // Reached only by a value outside the four cases; with no default label, a compiler can warn
    // when a new Body lacks a heading.
    return "";
}

// Follows `bodies` as given, repeats included. The closing section exists even when both lists are
// empty, because the pause is put there regardless.
std::vector<ControlsHelp::Section> ControlsHelp::sections(const std::vector<Body>& bodies,
                                                          const std::vector<Action>& changes) {
    std::vector<Section> out;
    for (Body body : bodies) {
        Section s{title(body), {}};
        s.lines.push_back(body == Body::Robot ? "Move: W A S D / arrows / left stick"
                                              : "Steer and throttle: W A S D / arrows / left stick");
        s.lines.push_back(body == Body::Robot ? "Look: mouse / right stick"
                                              : "Look about: mouse / right stick");
        for (Action a : BodyControls::actions(body))
            s.lines.push_back(line(a));
        out.push_back(std::move(s));
    }
    Section any{"ANY FORM", {}};
    for (Action a : changes)
        any.lines.push_back(line(a));
    any.lines.push_back(line(Action::Pause));
    out.push_back(std::move(any));
    return out;
}

} // namespace game
