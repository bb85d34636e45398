#pragma once
#include "engine/core/Component.h"

namespace game {

/// Counts the physics steps the player spends moving into the preference "KiloMeters".
class KilometersHandler : public engine::Behaviour {
public:
    /// Movement starts.
    void onEnter() { ISinMovement = true; }
    /// Movement ends.
    void onExit();
    /// Whether the player is moving.
    bool moving() const { return ISinMovement; }

protected:
    void fixedUpdate() override;

private:
    bool ISinMovement = false;
};

} // namespace game
