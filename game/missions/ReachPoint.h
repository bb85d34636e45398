#pragma once
#include "engine/core/Component.h"

namespace game {

/// A destination on a trigger volume: a player reaching it hides it, and a player's car driving in is
/// brought to a dead stop first. A reach mission running at that moment is complete.
class ReachPoint : public engine::Behaviour {
protected:
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
