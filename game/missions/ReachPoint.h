#pragma once
#include "engine/core/Component.h"

namespace game {

/// A destination on a trigger volume: a player reaching it hides it, and a player's car driving in is
/// brought to a dead stop first. A reach mission running at that moment is complete. While a reach mission
/// runs, the right edge reads the distance to the point ("Destination 240m").
class ReachPoint : public engine::Behaviour {
protected:
    void onEnable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool shown_ = false;
};

} // namespace game
