#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// A camera that circles a target: 20 × `speedMove` degrees per second about the vertical through the
/// point where the target stood on the first frame.
class MovementCamera : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target; ///< what it circles
    float speedMove = 1.f;                  ///< orbit speed factor
    glm::vec3 point{0.f};                   ///< the orbit centre

protected:
    void start() override;
    void update() override;
};

} // namespace game
