#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ImageDecoder.h"

namespace kits::minimap {

/// The corner map: a second, top-down orthographic camera drawn over the main view in a corner of the
/// screen, following a target object, with a bright marker over the target that turns with its heading.
/// The camera draws only the marker layer: the map itself is a picture of the world's still parts painted
/// once at the first frame (`MinimapPicture`) and laid out on that layer under the markers, so the city is
/// not drawn a second time every frame.
class MinimapView : public engine::Behaviour {
public:
    /// Layer the marker is put on; the main cameras should leave it out.
    static constexpr int kMarkerLayer = 30;

    float height = 160.f;                          ///< metres above the target the map camera hangs
    float viewRadius = 70.f;                       ///< half the height of the area shown, in metres
    glm::vec4 viewport{0.79f, 0.5f, 0.19f, 0.34f}; ///< corner rectangle, fractions of the screen
    float pictureMetresPerPixel = 0.5f;            ///< ground covered by one pixel of the map's picture
    int pictureMaxPixels = 2048;                   ///< largest side of the picture (coarser pixels beyond)
    float pictureMaxSpan = 700.f; ///< renderers wider than this (open land) do not widen the picture
    float pictureHeight = 60.f;   ///< world height the picture lies at, under every marker
    bool rotateWithTarget = true; ///< turn the map with the target's heading, ahead up (north up when off)

    /// Follows `object`.
    void setTargetObject(engine::GameObject* object);
    /// The object followed, or null.
    engine::GameObject* targetObject() const { return target_.get(); }
    /// The marker's object.
    engine::GameObject* marker() const { return marker_.get(); }
    /// The map's picture (none before the first frame or when the scene has nothing to show).
    const std::shared_ptr<engine::Picture>& picture() const { return picture_; }
    /// The object showing the picture, or null.
    engine::GameObject* pictureObject() const { return pictureObject_.get(); }
    /// Paints the picture again from the scene as it is now (the first frame does it by itself).
    void paintPicture();
    /// The screen-space canvas for labels over the map (made on first use).
    engine::GameObject* labelCanvas();
    /// Claims a label's place on screen (its centre, pixels) for this frame: false when it would cover a
    /// label placed earlier in the frame, so crowded border dots share one label instead of a smudge.
    bool claimLabelPlace(glm::vec2 centre, glm::vec2 size);
    /// The map in use (the last one woken), or null.
    static MinimapView* current();
    /// Where a dot for the world point `p` goes so the map shows it: `p` itself inside the area shown, or
    /// the point on the area's border (less `margin` metres) in the direction of `p`, so an opponent out of
    /// range still shows which way to go. Only x and z change. `clamped` says whether it was moved.
    glm::vec3 keepInView(glm::vec3 p, float margin, bool* clamped = nullptr) const;

protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> marker_;
    engine::Ref<engine::GameObject> pictureObject_;
    engine::Ref<engine::GameObject> labelCanvas_;
    std::shared_ptr<engine::Picture> picture_;
    std::vector<glm::vec4> labelsThisFrame_;
    std::uint64_t labelFrame_ = 0;
};

} // namespace kits::minimap
