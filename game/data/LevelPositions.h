#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

/// The enemy spawn points of one campaign level; the gameplay scene holds one per level.
class LevelPositions : public engine::Component {
public:
    /// Scene objects whose positions and rotations are the spawn points, in spawn order.
    std::vector<engine::Ref<engine::Transform>> positions;
};

} // namespace game
