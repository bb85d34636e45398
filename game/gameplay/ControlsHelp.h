#pragma once
#include <string>
#include <vector>

#include "game/gameplay/BodyControls.h"

namespace game {

/// The controls help of a front end, read from the binding table in plain words ("2 / B", "Left Ctrl",
/// "left mouse button", "pad RT"): a section per body the front end has, then the changes of form and the
/// pause. On-screen controls are not listed: they carry their own captions.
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
    /// One action's line: its name, then every key, mouse button and pad button that asks for it.
    static std::string line(kits::touch::Action action);
    /// A key in plain words: "2", "Left Ctrl", "Esc", "Space", "Up".
    static std::string keyWord(engine::KeyCode key);
    /// A body's heading.
    static std::string title(Body body);
};

} // namespace game
