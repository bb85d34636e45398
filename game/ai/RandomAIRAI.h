#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// A destructible object: removed 5 s after its health runs out.
class RandomAIRAI : public engine::Behaviour {
public:
    /// A hit of `val`; at no health left the object is removed 5 s later.
    void ApplyDamage(int val);
    /// Removes the object.
    void Des();
    /// Health left.
    float healthLeft() const { return health; }

protected:
    void awake() override;
    void start() override;

private:
    float health = 10.f;
    glm::vec3 positi{0.f};
};

} // namespace game
