/*
 * Works out element rectangles from anchors, pivot and size, and writes the resulting position
 * into the object's transform. The setters share one order: sync first, to take in a move made
 * directly on the transform, then change the fields, then layout, which applies the position and
 * goes down into the children, since their rectangles depend on this one. An element driven by a
 * canvas takes its size from that canvas and never writes its own position.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

namespace {
// Differences up to this size count as rounding, not as a move.
constexpr float kMoveEpsilon = 1e-4f;

bool near(glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) <= kMoveEpsilon && std::abs(a.y - b.y) <= kMoveEpsilon;
}
} // namespace

RectTransform* rectTransformOf(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->getComponent<RectTransform>()) return rt;
    return object->addComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return p ? p->gameObject()->getComponent<RectTransform>() : nullptr;
}

// Only the direct parent counts. Without a RectTransform there the result is empty, so anchors add
// nothing and the size is the size delta alone.
Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    glm::vec2 size;
    if (drivenByCanvas_) {
        size = drivenSize_;
    } else {
        Rect pr = parentRect();
        // With a parent 800 wide, anchors at 0.25 and 0.75 and a delta of -20, the width is 400 -
        // 20 = 380.
        size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::referencePoint() const {
    Rect pr = parentRect();
    glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min() + pr.size() * anchor;
}

// Has to run before anchors or pivot change, because it derives the anchored position from the
// reference point those fields define.
void RectTransform::sync() {
    if (drivenByCanvas_ || !transform()) return;
    glm::vec2 local(transform()->localPosition());
    if (!synced_ || !near(local, writtenLocal_)) {
        // first look, or someone moved the transform: the anchored position follows it
        anchoredPosition_ = local - referencePoint();
        writtenLocal_ = local;
        synced_ = true;
    }
}

void RectTransform::apply() {
    if (drivenByCanvas_ || !transform()) return;
    sync();
    glm::vec2 target = referencePoint() + anchoredPosition_;
    glm::vec3 lp = transform()->localPosition();
    if (!near(glm::vec2(lp), target)) transform()->setLocalPosition({target.x, target.y, lp.z});
    // Remembers what the transform now holds, so that the next sync does not take this write for
    // an outside move.
    writtenLocal_ = glm::vec2(transform()->localPosition());
}

void RectTransform::layoutChildren() {
    if (!transform()) return;
    // A child without a RectTransform ends the descent, so elements below it are not laid out from
    // here.
    for (Transform* child : transform()->children())
        if (auto* rt = child->gameObject()->getComponent<RectTransform>()) rt->layout();
}

void RectTransform::layout() {
    apply();
    layoutChildren();
}

glm::vec2 RectTransform::anchoredPosition() {
    sync();
    return anchoredPosition_;
}

void RectTransform::setAnchorMin(glm::vec2 a) {
    setAnchors(a, anchorMax_);
}
void RectTransform::setAnchorMax(glm::vec2 a) {
    setAnchors(anchorMin_, a);
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    sync();
    anchorMin_ = min;
    anchorMax_ = max;
    layout();
}

void RectTransform::setPivot(glm::vec2 p) {
    sync();
    pivot_ = p;
    layout();
}

void RectTransform::setSizeDelta(glm::vec2 s) {
    sync();
    sizeDelta_ = s;
    layout();
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
    sync();
    anchoredPosition_ = p;
    layout();
}

void RectTransform::setSize(glm::vec2 size) {
    sync();
    // Solves the formula in rect() for the delta: a width of 200 under a fully stretched 800 gives
    // -600.
    sizeDelta_ = size - parentRect().size() * (anchorMax_ - anchorMin_);
    layout();
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, glm::vec2 pivot) {
    sync();
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
    anchoredPosition_ = offset;
    layout();
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    sync();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // the pivot sits at the same fraction of the inset rectangle as of the parent
    anchoredPosition_ = {left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y};
    layout();
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    std::array<glm::vec3, 4> c{glm::vec3(r.x, r.y, 0), glm::vec3(r.x, r.y + r.height, 0),
                               glm::vec3(r.x + r.width, r.y + r.height, 0), glm::vec3(r.x + r.width, r.y, 0)};
    if (transform())
        for (auto& p : c)
            p = transform()->transformPoint(p);
    return c;
}

// For a rotated element these bounds are larger than the element itself.
Rect RectTransform::worldRect() const {
    auto c = worldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Testing in local space respects rotation, which a test against worldRect would not.
bool RectTransform::containsWorldPoint(glm::vec2 p) const {
    if (!transform()) return false;
    glm::vec3 local = transform()->inverseTransformPoint({p.x, p.y, 0});
    return rect().contains(glm::vec2(local));
}

} // namespace engine::ui
