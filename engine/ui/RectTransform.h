#pragma once
#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;

/// Layout of a screen-space element inside its parent's rectangle: anchors (a point or a stretched
/// range of the parent), pivot, size and anchored position. The object's `Transform` carries the result:
/// its local position is the pivot's place in the parent's local space, so the world position of an
/// element under a screen-space canvas is in canvas pixels, origin bottom-left, y up.
///
/// Moving the transform directly (a tween, `setPosition`) is picked up: the anchored position is
/// derived again from the moved local position the next time it is read or laid out.
class RectTransform : public Component {
public:
    /// Lower-left anchor as a fraction of the parent's rectangle.
    glm::vec2 anchorMin() const { return anchorMin_; }
    /// Upper-right anchor as a fraction of the parent's rectangle.
    glm::vec2 anchorMax() const { return anchorMax_; }
    /// Pivot as a fraction of the own rectangle (0.5, 0.5 is the centre).
    glm::vec2 pivot() const { return pivot_; }
    /// Size added to the anchored span of the parent (the size itself when both anchors coincide).
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    /// Offset of the pivot from the anchor reference point, in the parent's units.
    glm::vec2 anchoredPosition();

    /// Sets the lower-left anchor.
    void setAnchorMin(glm::vec2 a);
    /// Sets the upper-right anchor.
    void setAnchorMax(glm::vec2 a);
    /// Sets both anchors at once.
    void setAnchors(glm::vec2 min, glm::vec2 max);
    /// Sets the pivot (the anchored position is kept, so the rectangle moves around it).
    void setPivot(glm::vec2 p);
    /// Sets the size delta.
    void setSizeDelta(glm::vec2 s);
    /// Sets the anchored position.
    void setAnchoredPosition(glm::vec2 p);
    /// Sets the size along both axes, whatever the anchors.
    void setSize(glm::vec2 size);
    /// Anchors at one point of the parent (fractions), with a size and an offset from that point.
    void place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0}, glm::vec2 pivot = {0.5f, 0.5f});
    /// Fills the parent, inset by `left, bottom` and `right, top` (positive values shrink the rectangle).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// The own rectangle in local units, relative to the pivot.
    Rect rect() const;
    /// The parent element's rectangle in its local units (empty when there is none).
    Rect parentRect() const;
    /// The parent element, or null.
    RectTransform* parentRectTransform() const;
    /// The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> worldCorners() const;
    /// Axis-aligned bounds of the world corners (canvas pixels under a screen-space canvas).
    Rect worldRect() const;
    /// Whether a world point (x, y) lies inside the element.
    bool containsWorldPoint(glm::vec2 p) const;

    /// Writes the layout into the transform and lays out the children again.
    void layout();

private:
    friend class Canvas;
    glm::vec2 referencePoint() const;
    void sync();
    void apply();
    void layoutChildren();

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.f, 100.f};
    glm::vec2 anchoredPosition_{0.f, 0.f};
    glm::vec2 writtenLocal_{0.f, 0.f};
    bool synced_ = false;
    // set by a root canvas: the rectangle is the canvas's own, the canvas places the transform
    bool drivenByCanvas_ = false;
    glm::vec2 drivenSize_{0.f, 0.f};
};

/// The element's rectangle transform, added if the object has none.
RectTransform* rectTransformOf(GameObject* object);

} // namespace engine::ui
