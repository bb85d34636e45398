#pragma once
#include "engine/core/Component.h"

namespace game {

/// The transformation effect: every time its object is shown, it hides it again 2 s later (game time).
class TransfomationParticleHandler : public engine::Behaviour {
protected:
    void onEnable() override;
};

} // namespace game
