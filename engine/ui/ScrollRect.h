#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

/// A list that the player drags to scroll its content inside a viewport. The content stays within the
/// viewport's edges. Any change of position, however caused, is announced once per frame after the
/// late updates of the frame in which it happened.
class ScrollRect : public Behaviour, public PointerHandler {
public:
    /// The moving content (usually a child of the viewport).
    RectTransform* content() const { return content_.get(); }
    /// Sets the content.
    void setContent(RectTransform* c);
    /// The visible window; its own rectangle when not set.
    RectTransform* viewport() const;
    /// Sets the viewport.
    void setViewport(RectTransform* v) { viewport_ = v; }
    /// Whether dragging scrolls sideways.
    bool horizontal = false;
    /// Whether dragging scrolls up and down.
    bool vertical = true;

    /// Vertical position: 0 shows the bottom of the content, 1 the top.
    float verticalNormalizedPosition() const;
    /// Scrolls vertically (clamped to 0..1).
    void setVerticalNormalizedPosition(float v);
    /// Horizontal position: 0 shows the left of the content, 1 the right.
    float horizontalNormalizedPosition() const;
    /// Scrolls horizontally (clamped to 0..1).
    void setHorizontalNormalizedPosition(float v);
    /// Both positions (x horizontal, y vertical).
    glm::vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    /// Raised with the new position once in each frame in which it changed.
    Event<glm::vec2> onValueChanged;

    void onBeginDrag(PointerEventData&) override;
    bool handlesDrag() const override { return true; }
    void onDrag(PointerEventData&) override;
    void onEndDrag(PointerEventData&) override;

protected:
    void start() override;
    void lateUpdate() override;

private:
    // content and view bounds in the viewport's local units
    void bounds(Rect& content, Rect& view) const;
    void moveContent(glm::vec2 viewportDelta);
    void setAxis(int axis, float value);
    float axis(int axis) const;
    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    glm::vec2 previous_{-1.f, -1.f}; // the position at start or at the last change
};

} // namespace engine::ui
