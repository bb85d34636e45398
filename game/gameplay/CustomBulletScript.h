#pragma once
#include <string>

#include "engine/core/Component.h"
#include "kits/shooter/DamageRecord.h"

namespace engine {
class Rigidbody;
}

namespace game {

/// A tracer bullet that flies at its target and is gone within 0.8 s, or as soon as it comes within
/// 1.5 units of the target. The damage itself is dealt by whoever fired it.
class CustomBulletScript : public engine::Behaviour {
public:
    int damage = 10;                            ///< damage recorded for the hit
    std::string TagToDetect;                    ///< not used
    engine::Ref<engine::Transform> target;      ///< what it flies at
    bool guidedBulllet = false;                 ///< not used
    float speed = 20.f;                         ///< units per second
    engine::Ref<engine::Rigidbody> rb;          ///< not used
    float force = 0;                            ///< not used
    kits::shooter::DamageRecord damageReciever; ///< sender and value of the hit
    bool hit = false;                           ///< not used

protected:
    void start() override;
    void update() override;
};

} // namespace game
