/*
 * Connects the UI to the world, the render layer and pointer input. Devices queue pointer events
 * at any time; input() later refreshes the canvases and dispatches the queue in order. A press
 * finds its target by walking the canvases as painting does and taking the topmost hit, then
 * climbing to the nearest object with a handler. That target is remembered per pointer id until
 * release, so moves and the release go to the pressed object wherever the pointer is. Handlers may
 * destroy objects, so remembered targets are checked through their live tokens before use.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

UiSystem::UiSystem() {
    // The screen size is set before painting so that the canvases work with the current one. The
    // callback captures this, which is why the destructor has to remove the layer.
    layerId_ = UiLayer::add([this](UiPainter& painter, glm::vec2 screenPixels) {
        Canvas::setScreenSize(screenPixels);
        paint(painter);
    });
}

UiSystem::~UiSystem() {
    UiLayer::remove(layerId_);
}

UiSystem* UiSystem::find() {
    World* w = World::current();
    return w ? w->system<UiSystem>() : nullptr;
}

// Unlike find(), this adds the system when it is absent, so it must not be called from inside the
// systems' loop.
UiSystem& UiSystem::ensure() {
    if (UiSystem* s = find()) return *s;
    return *World::get().addSystem(std::make_unique<UiSystem>());
}

void UiSystem::queuePointer(const PointerInput& input) {
    // without a UI system there is no canvas to receive it (and input devices call this from inside the
    // systems' loop, where adding a system is not allowed)
    if (UiSystem* s = find()) s->queue_.push_back(input);
}

void UiSystem::install(World& world) {
    if (!world.system<UiSystem>()) world.addSystem(std::make_unique<UiSystem>());
}

// Both events share one position, so no drag can start between them and the tap can end in a
// click.
void UiSystem::queueTap(glm::vec2 position, int pointerId) {
    queuePointer({pointerId, PointerPhase::Down, position});
    queuePointer({pointerId, PointerPhase::Up, position});
}

namespace {

// Returns the first handler in component order that is enabled and accepts presses. PointerHandler
// is not a component type, hence the casts; a handler that is not a Behaviour has no enabled flag
// and counts as enabled.
PointerHandler* handlerOf(GameObject* o) {
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && !b->enabled()) continue;
            if (h->handlesPointer()) return h;
        }
    return nullptr;
}

// The first object at or above `o` whose handler takes drags.
GameObject* dragObjectFor(GameObject* o) {
    // Only handlesDrag() matters here, so an object that declines presses can still take the drag:
    // a press on a button inside a scroll list ends up scrolling the list.
    for (GameObject* p = o; p; p = p->parentObject())
        for (auto& c : p->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                if ((!b || b->enabled()) && h->handlesDrag()) return p;
            }
    return nullptr;
}

PointerHandler* dragHandlerOf(GameObject* o) {
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
            if (h->handlesDrag()) return h;
    return nullptr;
}

// The first object at or above `o` with a pointer handler.
GameObject* handlerObjectFor(GameObject* o) {
    for (GameObject* p = o; p; p = p->parentObject())
        if (handlerOf(p)) return p;
    return nullptr;
}

} // namespace

std::vector<Canvas*> UiSystem::canvasesInOrder() const {
    std::vector<Canvas*> roots;
    // Nested canvases are left out because the walk of their root already visits them; listing
    // them would draw and hit them twice.
    for (Canvas* c : Canvas::enabledCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // The stable sort keeps canvases of equal order in their enabled-list order, so overlapping
    // ones do not swap places.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return roots;
}

// Hits are collected in drawing order and reversed as a whole at the end: a1 and a2 on a lower
// canvas and b1 on an upper one come back as b1, a2, a1.
std::vector<RaycastHit> UiSystem::raycastAll(glm::vec2 position) const {
    std::vector<RaycastHit> hits;
    for (Canvas* canvas : canvasesInOrder()) {
        std::vector<RaycastHit> own;
        walkCanvas(*canvas, [&](const CanvasWalkItem& item) {
            Graphic* g = item.graphic;
            if (!g->raycastTarget()) return;
            if (item.clip && !item.clip->contains(position)) return;
            if (!CanvasGroup::groupsAllowRaycast(g->gameObject())) return;
            if (!g->hitTest(position)) return;
            own.push_back({g, canvas});
        });
        hits.insert(hits.end(), own.begin(), own.end());
    }
    std::reverse(hits.begin(), hits.end()); // drawn last, hit first
    return hits;
}

GameObject* UiSystem::pressTargetAt(glm::vec2 position) const {
    auto hits = raycastAll(position);
    if (hits.empty()) return nullptr;
    // the topmost graphic takes the press, even when nothing above it handles it
    return handlerObjectFor(hits.front().graphic->gameObject());
}

// Any raycast target counts, even one with no handler, such as a plain background panel.
bool UiSystem::isPointerOverUi(glm::vec2 position) const {
    return !raycastAll(position).empty();
}

void UiSystem::input() {
    // the frame's keys are taken in now, whether or not anything reads them: a key pressed while nothing
    // listens (a loading screen) would otherwise wait and reach the next screen as a fresh press
    Input::sync();
    // Refreshing comes before dispatch because hit tests read the elements' rectangles.
    for (Canvas* c : canvasesInOrder())
        c->refresh();
    // The queue is moved out because a handler may queue further events, which would disturb this
    // loop; they wait for the next input(). The clear() is needed since a moved-from container has
    // no guaranteed content.
    auto queue = std::move(queue_);
    queue_.clear();
    for (const auto& in : queue) {
        if (dispatchListener) dispatchListener(in);
        dispatch(in);
    }
}

void UiSystem::dispatch(const PointerInput& in) {
    // The shared token outlives the object, so its flag can be read even when the raw pointer is
    // stale; the pointer must not be dereferenced before this check.
    auto liveObject = [](GameObject* o, const std::shared_ptr<LiveToken>& t) {
        return (o && t && t->alive) ? o : nullptr;
    };
    switch (in.phase) {
    case PointerPhase::Down: {
        PointerState st;
        st.data.pointerId = in.pointerId;
        st.data.position = st.data.pressPosition = in.position;
        st.target = pressTargetAt(in.position);
        if (st.target) st.token = st.target->liveToken();
        st.data.pressTarget = st.target;
        // Stored even without a target, and replacing any earlier press of the same id. The
        // handler receives the stored data itself, so changes it makes carry over to later events.
        pointers_[in.pointerId] = st;
        if (st.target)
            if (PointerHandler* h = handlerOf(st.target)) h->onPointerDown(pointers_[in.pointerId].data);
        break;
    }
    case PointerPhase::Move: {
        auto it = pointers_.find(in.pointerId);
        // Moves without a press are dropped, so hovering is not reported.
        if (it == pointers_.end()) break;
        PointerState& st = it->second;
        // The delta has to be taken before the position is overwritten.
        st.data.delta = in.position - st.data.position;
        st.data.position = in.position;
        GameObject* target = liveObject(st.target, st.token);
        // Distance is measured straight from the press point, not along the path: with a threshold
        // of 10, a move from (100, 100) to (106, 108) starts a drag. Once set, dragging stays on
        // even if the pointer returns.
        if (!st.data.dragging && glm::length(in.position - st.data.pressPosition) >= dragThreshold) {
            st.data.dragging = true;
            // the drag goes to the pressed object if it drags, else to the first dragger above it
            if (GameObject* d = target ? dragObjectFor(target) : nullptr) {
                st.dragTarget = d;
                st.dragToken = d->liveToken();
                if (PointerHandler* h = dragHandlerOf(d)) h->onBeginDrag(st.data);
            }
        }
        // The move that starts a drag also delivers the first onDrag. The token is checked again
        // because onBeginDrag may have destroyed the object.
        if (st.data.dragging)
            if (GameObject* d = liveObject(st.dragTarget, st.dragToken))
                if (PointerHandler* h = dragHandlerOf(d)) h->onDrag(st.data);
        break;
    }
    case PointerPhase::Up: {
        auto it = pointers_.find(in.pointerId);
        if (it == pointers_.end()) break;
        // The state is copied and erased before any handler runs, so nothing a handler does to the
        // map can invalidate it.
        PointerState st = it->second;
        pointers_.erase(it);
        st.data.delta = in.position - st.data.position;
        st.data.position = in.position;
        GameObject* target = liveObject(st.target, st.token);
        if (target)
            if (PointerHandler* h = handlerOf(target)) h->onPointerUp(st.data);
        // A drag ends without a click, even if no object took it. Otherwise a click needs the
        // target to have survived onPointerUp, to be active still and to be the press target at
        // the release point; releasing elsewhere gives only onPointerUp.
        if (st.data.dragging) {
            if (GameObject* d = liveObject(st.dragTarget, st.dragToken))
                if (PointerHandler* h = dragHandlerOf(d)) h->onEndDrag(st.data);
        } else if (target && liveObject(st.target, st.token) && target->activeInHierarchy() &&
                   pressTargetAt(in.position) == target) {
            if (PointerHandler* h = handlerOf(target)) h->onPointerClick(st.data);
        }
        break;
    }
    }
}

void UiSystem::shutdown() {
    // Pending events and open presses are dropped without calling onPointerUp or onEndDrag.
    queue_.clear();
    pointers_.clear();
}

} // namespace engine::ui
