#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace kits::minimap {

/// A dot on the minimap over its object (an opponent, a destination): a flat disc on the minimap's marker
/// layer, high above the object so no roof hides it, drawn only by the map camera. An object beyond the
/// map's range keeps a smaller dot on the map's border, in its direction, with its distance beside it
/// ("240 m"). It goes with its object: hidden while the object is inactive, removed with it.
class MinimapBlip : public engine::Behaviour {
public:
    glm::vec4 color{0.95f, 0.15f, 0.1f, 1.f}; ///< colour of the dot
    float size = 4.f;                         ///< diameter in metres
    float height = 78.f;                      ///< metres above the object (below the player's marker)

    /// The dot's object.
    engine::GameObject* dot() const { return dot_.get(); }
    /// The distance label shown while the dot waits on the border, or null.
    engine::GameObject* distanceLabel() const { return label_.get(); }

protected:
    void awake() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void showDistance(bool onBorder, const glm::vec3& dotAt);
    engine::Ref<engine::GameObject> dot_;
    engine::Ref<engine::GameObject> label_;
};

} // namespace kits::minimap
