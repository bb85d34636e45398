#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

/// Makes an object pulse in scale (to 1.2 and back, once a second each way) while it is enabled.
class Pulsator : public engine::Behaviour {
public:
    /// The object's transform, taken when enabled.
    engine::Ref<engine::Transform> myTransfrom;

    /// Restarts the pulse towards `scale`, `pulsingFrequency` seconds each way, from where it is now.
    void pulseScale(float scale, float pulsingFrequency);
    /// Stops the pulse where it is.
    void stopPulsing();
    /// Whether a pulse runs.
    bool isPulsing() const { return myTween.isActive(); }

protected:
    void onEnable() override;

private:
    engine::tween::TweenHandle myTween;
};

} // namespace game
