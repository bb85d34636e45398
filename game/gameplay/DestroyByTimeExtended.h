#pragma once
#include "engine/core/Component.h"

namespace game {

/// Removes its object `lifeTime` seconds after its first frame.
class DestroyByTimeExtended : public engine::Behaviour {
public:
    float lifeTime = 2.f; ///< seconds

protected:
    void start() override;
};

} // namespace game
