#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace game {

/// Scatters props over fixed points of the city when the scene starts: about three points in ten get the
/// first template (set to the side of the point), and every fourth of the others one of the other templates.
class AliveCityManager : public engine::Behaviour {
public:
    std::vector<engine::Prefab> prefabsToSpawn;                       ///< the templates, at least two
    std::vector<engine::Ref<engine::Transform>> pointsToTransformAt;  ///< where props may stand
    std::vector<engine::Ref<engine::Transform>> pointsToTransformAt1; ///< kept for the scenes; not used

    /// Metres to the side of its point the first template stands.
    static constexpr float kSideOffset = 10.f;

    /// Places the props; run on the first frame.
    void randomlySpawnBarrels();
    /// The counter of points that missed the first band since the last prop of the other templates.
    int j() const { return j_; }

protected:
    void start() override;

private:
    int j_ = 0;
};

} // namespace game
