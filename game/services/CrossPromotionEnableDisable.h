#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

/// Passes its own enabling and disabling on to scene events, so the promotion button can follow the
/// screen it sits on.
class CrossPromotionEnableDisable : public engine::Behaviour {
public:
    /// Raised whenever this component becomes enabled and active.
    engine::Event<> onEnableEvent;
    /// Raised whenever this component is disabled or deactivated.
    engine::Event<> onDisableEvent;

protected:
    /// Raises `onEnableEvent`.
    void onEnable() override { onEnableEvent.raise(); }
    /// Raises `onDisableEvent`.
    void onDisable() override { onDisableEvent.raise(); }
};

} // namespace game
