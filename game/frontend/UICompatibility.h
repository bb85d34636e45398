#pragma once
#include "engine/core/Component.h"

namespace game {

/// Scene switch for the touch controls: whether they also take touches over interface elements.
class UICompatibility : public engine::Behaviour {
public:
    /// Passes `value` to the touch controls' interface-compatibility switch.
    void SetCompatibility(bool value);
};

} // namespace game
