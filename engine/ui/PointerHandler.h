#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

/// One pointer or touch event as the event system delivers it.
struct PointerEventData {
    int pointerId = 0;                 ///< -1 for the mouse, touch index otherwise
    glm::vec2 position{0.f};           ///< screen pixels, origin bottom-left, y up
    glm::vec2 pressPosition{0.f};      ///< where the press began
    glm::vec2 delta{0.f};              ///< movement since the previous event of this pointer
    GameObject* pressTarget = nullptr; ///< object that received the press (null if none)
    bool dragging = false;             ///< whether the pointer has moved far enough to drag
};

/// Implemented by components that react to the pointer. The event system sends each event to the
/// first component that implements it on the hit object or above it. Every handler has an empty default.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// Whether the handler takes presses at all (a button does; other components may decline).
    virtual bool handlesPointer() const { return true; }
    /// Whether the handler takes drags (a drag goes to the first such handler at or above the press).
    virtual bool handlesDrag() const { return false; }
    /// A pointer went down on the element.
    virtual void onPointerDown(PointerEventData&) {}
    /// A pointer that went down on the element went up (anywhere).
    virtual void onPointerUp(PointerEventData&) {}
    /// A pointer went down and up on the element without dragging away.
    virtual void onPointerClick(PointerEventData&) {}
    /// A pointer that went down on the element started to drag.
    virtual void onBeginDrag(PointerEventData&) {}
    /// The dragging pointer moved.
    virtual void onDrag(PointerEventData&) {}
    /// The dragging pointer went up.
    virtual void onEndDrag(PointerEventData&) {}
};

} // namespace engine::ui
