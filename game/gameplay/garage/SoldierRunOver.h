#pragma once
#include "engine/core/Component.h"

namespace game {

/// On the player's car: a soldier in the car's way while it goes faster than `minimumSpeed` is run over —
/// killed outright, and its body no longer stops the car. Slower, the car just bumps into him.
class SoldierRunOver : public engine::Behaviour {
public:
    float minimumSpeed = 6.f; ///< metres a second
    float reach = 2.6f;       ///< radius of the space in front of the car that is looked at, metres
    float ahead = 2.2f;       ///< how far ahead of the car's middle that space lies, metres

protected:
    void fixedUpdate() override;
};

} // namespace game
