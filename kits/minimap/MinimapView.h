#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace kits::minimap {

/// The corner map: a second, top-down orthographic camera drawn over the main view in a corner of the
/// screen, following a target object, with a bright marker over the target that turns with its heading.
/// The marker sits on a layer only the map camera draws.
class MinimapView : public engine::Behaviour {
public:
    /// Layer the marker is put on; the main cameras should leave it out.
    static constexpr int kMarkerLayer = 30;

    float height = 160.f;                          ///< metres above the target the map camera hangs
    float viewRadius = 70.f;                       ///< half the height of the area shown, in metres
    glm::vec4 viewport{0.79f, 0.5f, 0.19f, 0.34f}; ///< corner rectangle, fractions of the screen
    bool rotateWithTarget = true; ///< turn the map with the target's heading, ahead up (north up when off)

    /// Follows `object`.
    void setTargetObject(engine::GameObject* object);
    /// The object followed, or null.
    engine::GameObject* targetObject() const { return target_.get(); }
    /// The marker's object.
    engine::GameObject* marker() const { return marker_.get(); }
    /// The map in use (the last one woken), or null.
    static MinimapView* current();
    /// Where a dot for the world point `p` goes so the map shows it: `p` itself inside the area shown, or
    /// the point on the area's border (less `margin` metres) in the direction of `p`, so an opponent out of
    /// range still shows which way to go. Only x and z change. `clamped` says whether it was moved.
    glm::vec3 keepInView(glm::vec3 p, float margin, bool* clamped = nullptr) const;

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> marker_;
};

} // namespace kits::minimap
