#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace game {

/// On a trigger volume: the player ("Player" tag) entering it runs `OnEnterEvent` (a tutorial's marker).
class TutorialCompletionScript : public engine::Behaviour {
public:
    /// Run, in order, at each entry of the player.
    std::vector<std::function<void()>> OnEnterEvent;

protected:
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
