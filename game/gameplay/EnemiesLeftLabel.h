#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

/// The HUD label "ENEMIES 2 / 3": the soldiers of the running level still to kill, against all of them,
/// kept up to date from the level controller; empty before the level has started.
class EnemiesLeftLabel : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> label; ///< the text shown

    /// The line for the level controller as it stands ("" when there is none or it has not started).
    static std::string line();

protected:
    void update() override;
};

} // namespace game
