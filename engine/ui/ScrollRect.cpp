/*
 * Scrolls by moving the content's transform behind a viewport. bounds measures both rectangles in
 * viewport units, axis turns them into a position from 0 to 1, and setAxis and onDrag work out a
 * shift that moveContent carries out. lateUpdate compares positions between calls, so dragging,
 * setters and outside moves are all reported the same way.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void ScrollRect::setContent(RectTransform* c) {
    content_ = c;
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return rectTransformOf(gameObject());
}

// Missing content is reported as equal to the view, so nothing is hidden and the position reads 0.
// Otherwise the corners pass through world space, which takes the content's own scale and rotation
// into account.
void ScrollRect::bounds(Rect& content, Rect& view) const {
    RectTransform* vp = viewport();
    view = vp->rect();
    content = {};
    RectTransform* c = content_.get();
    if (!c) {
        content = view;
        return;
    }
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : c->worldCorners()) {
        glm::vec2 p(vp->transform()->inverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    content = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float ScrollRect::axis(int a) const {
    Rect content, view;
    bounds(content, view);
    float hidden = content.size()[a] - view.size()[a];
    // Content that fits has no range to divide by, so the answer is 1 if it starts below or left
    // of the view's edge, otherwise 0.
    if (hidden <= 0) return view.min()[a] > content.min()[a] ? 1.f : 0.f;
    // With a view from 0 to 100 and content 300 long starting at -50, 200 is hidden and the
    // position is 50 / 200 = 0.25.
    return (view.min()[a] - content.min()[a]) / hidden;
}

void ScrollRect::setAxis(int a, float value) {
    if (!content_ || !std::isfinite(value)) return;
    value = std::clamp(value, 0.f, 1.f);
    Rect content, view;
    bounds(content, view);
    float hidden = std::max(0.f, content.size()[a] - view.size()[a]);
    // The inverse of axis: 0.25 of 200 hidden puts the content's lower edge 50 below the view's.
    float targetMin = view.min()[a] - value * hidden;
    glm::vec2 delta(0.f);
    delta[a] = targetMin - content.min()[a];
    if (std::abs(delta[a]) > 1e-5f) moveContent(delta);
}

// The content must be set; both callers check. Subtracting two transformed points cancels the
// viewport's own position and leaves the shift in world units.
void ScrollRect::moveContent(glm::vec2 viewportDelta) {
    RectTransform* c = content_.get();
    Transform* vt = viewport()->transform();
    glm::vec3 from = vt->transformPoint({0, 0, 0});
    glm::vec3 to = vt->transformPoint({viewportDelta.x, viewportDelta.y, 0});
    c->transform()->setPosition(c->transform()->position() + (to - from));
}

float ScrollRect::verticalNormalizedPosition() const {
    return axis(1);
}
void ScrollRect::setVerticalNormalizedPosition(float v) {
    setAxis(1, v);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return axis(0);
}
void ScrollRect::setHorizontalNormalizedPosition(float v) {
    setAxis(0, v);
}

void ScrollRect::start() {
    // Taking the starting position here keeps the first lateUpdate from reporting it as a change.
    previous_ = normalizedPosition();
}

void ScrollRect::lateUpdate() {
    glm::vec2 now = normalizedPosition();
    if (std::abs(now.x - previous_.x) > 1e-6f || std::abs(now.y - previous_.y) > 1e-6f) {
        // Stored before raising, so a listener that scrolls again is reported at the next
        // lateUpdate.
        previous_ = now;
        onValueChanged.raise(now);
    }
}

// Nothing to prepare, as onDrag works from each event's own delta.
void ScrollRect::onBeginDrag(PointerEventData&) {}

void ScrollRect::onDrag(PointerEventData& e) {
    if (!content_ || !isActiveAndEnabled()) return;
    Transform* vt = viewport()->transform();
    // the pointer moved in screen pixels; convert to the viewport's units
    glm::vec2 a(vt->inverseTransformPoint({e.position.x - e.delta.x, e.position.y - e.delta.y, 0}));
    glm::vec2 b(vt->inverseTransformPoint({e.position.x, e.position.y, 0}));
    glm::vec2 d = b - a;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    Rect content, view;
    bounds(content, view);
    // keep the content covering the view (or pinned to the top/left when it is smaller)
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) continue;
        float hidden = std::max(0.f, content.size()[k] - view.size()[k]);
        // With a view from 0 to 100 and content 300 long starting at -50, the start may range from
        // -200 to 0, so a drag of 80 is cut to 50.
        float minTarget = std::clamp(content.min()[k] + d[k], view.min()[k] - hidden, view.min()[k]);
        if (content.size()[k] <= view.size()[k]) minTarget = content.min()[k];
        d[k] = minTarget - content.min()[k];
    }
    if (d != glm::vec2(0.f)) moveContent(d);
}

void ScrollRect::onEndDrag(PointerEventData&) {}

} // namespace engine::ui
