#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace game {

/// Kind of panel effect.
enum class EffectType { fadeIn, fadeOut };

/// Settings for a panel fade-in / fade-out effect. It has no behaviour of its own yet.
class ZunUIEffects : public engine::Behaviour {
public:
    bool playOnEnable = false;                 ///< whether the effect would run when enabled
    bool isAnimating = false;                  ///< whether the effect runs
    std::function<void()> tweenEnded;          ///< run when the effect ends
    EffectType inTween = EffectType::fadeIn;   ///< effect on showing
    EffectType outTween = EffectType::fadeOut; ///< effect on hiding

    /// Runs the effect; does nothing.
    void runTween();
};

} // namespace game
