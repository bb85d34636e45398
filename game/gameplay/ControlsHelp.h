#pragma once
#include <string>
#include <vector>

#include "game/gameplay/BodyControls.h"

namespace game {

/// The controls help, read from the binding table in plain words ("2 / B", "Left Ctrl", "left mouse
/// button", "pad RT"): for the pause panel a section per body the front end has, then the changes of form
/// and the pause; for the help panel the active body's controls on each device (keyboard and mouse,
/// gamepad, touch).
class ControlsHelp {
public:
    /// One heading with its lines.
    struct Section {
        std::string title;              ///< "ROBOT", "CAR", ...
        std::vector<std::string> lines; ///< "Fire: F / left mouse button / pad RT"
    };

    /// The help of a front end: `bodies` in order, then a section "ANY FORM" with `changes` (the front
    /// end's changes of form) and the pause.
    static std::vector<Section> sections(const std::vector<Body>& bodies,
                                         const std::vector<kits::touch::Action>& changes);
    /// The help of one body: a section per device ("KEYBOARD AND MOUSE", "GAMEPAD", "TOUCH"), each with
    /// moving, looking, then a line per action the body answers, per change of form in `changes`, and the
    /// pause.
    static std::vector<Section> forBody(Body body, const std::vector<kits::touch::Action>& changes);
    /// One action's line: its name, then every key, mouse button and pad button that asks for it.
    static std::string line(kits::touch::Action action);
    /// The keys and mouse buttons that ask for an action ("Left Shift", "F / left mouse button").
    static std::string keysWords(kits::touch::Action action);
    /// The pad button or trigger that asks for an action ("A", "RT"); empty when there is none.
    static std::string padWord(kits::touch::Action action);
    /// A key in plain words: "2", "Left Ctrl", "Esc", "Space", "Up".
    static std::string keyWord(engine::KeyCode key);
    /// A body's heading.
    static std::string title(Body body);
};

} // namespace game
