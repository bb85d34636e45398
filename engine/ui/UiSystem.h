#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class UiPainter;
}

namespace engine::ui {

class Canvas;
class Graphic;

/// What happened to a pointer.
enum class PointerPhase { Down, Move, Up };

/// One sampled pointer or touch change, in screen pixels (origin bottom-left, y up).
struct PointerInput {
    int pointerId = -1;                      ///< -1 for the mouse, touch index otherwise
    PointerPhase phase = PointerPhase::Down; ///< what happened
    glm::vec2 position{0.f};                 ///< where
};

/// One graphic under a screen point.
struct RaycastHit {
    Graphic* graphic = nullptr; ///< the graphic hit
    Canvas* canvas = nullptr;   ///< its root canvas
};

/// The interface's frame work: lays out canvases, sends pointer and touch input to the topmost
/// raycast target, and paints every canvas through the renderer's overlay layer.
///
/// Input devices queue pointer changes with `queuePointer`; they are dispatched in the input step of the
/// next frame. A press goes to the first pointer handler on the topmost hit graphic or above it; a release
/// on the same handler without dragging makes a click.
class UiSystem : public WorldSystem {
public:
    UiSystem();
    ~UiSystem() override;

    /// The current world's system, created when first needed.
    static UiSystem& ensure();
    /// The current world's system if it exists.
    static UiSystem* find();
    /// Adds the UI system to a new world (before its first frame; `installStandardSystems` does). Without
    /// it the system is added when the first canvas or widget is made.
    static void install(World& world);

    /// Queues a pointer change for the next input step (dropped when the world has no UI system).
    static void queuePointer(const PointerInput& input);
    /// Queues a press and release at one point (a tap).
    static void queueTap(glm::vec2 position, int pointerId = -1);

    /// Every raycast graphic under a screen point, topmost first.
    std::vector<RaycastHit> raycastAll(glm::vec2 position) const;
    /// The object that would receive a press at a screen point, or null.
    GameObject* pressTargetAt(glm::vec2 position) const;
    /// Whether a screen point is over any raycast target (so game input can ignore it).
    bool isPointerOverUi(glm::vec2 position) const;
    /// Dispatches one pointer change now.
    void dispatch(const PointerInput& input);
    /// Root canvases in drawing order (the last one is drawn on top).
    std::vector<Canvas*> canvasesInOrder() const;
    /// Paints every active canvas.
    void paint(UiPainter& painter);

    /// Movement in pixels after which a press becomes a drag.
    float dragThreshold = 10.f;
    /// Called with every queued pointer change as the input step dispatches it (a recorder of plays
    /// listens here); empty: none.
    std::function<void(const PointerInput&)> dispatchListener;

    void input() override;
    void shutdown() override;

private:
    struct PointerState {
        GameObject* target = nullptr; // object whose handler got the press
        std::shared_ptr<LiveToken> token;
        PointerEventData data;
        GameObject* dragTarget = nullptr;
        std::shared_ptr<LiveToken> dragToken;
    };
    std::vector<PointerInput> queue_;
    std::map<int, PointerState> pointers_;
    int layerId_ = -1;
};

} // namespace engine::ui
