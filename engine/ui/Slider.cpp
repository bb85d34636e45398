/*
 * Keeps one number and mirrors it in the anchors of the fill and handle rectangles. Every change
 * of the value goes through `set`, which clamps, rounds, updates the visuals and only then raises
 * the event. Presses and drags reach it as a fraction of the slider's own width.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::setRange(float min, float max) {
    // Swapped arguments are put in order here, because `std::clamp` in `set` requires min_ <=
    // max_.
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::normalizedValue() const {
    // A value of 20 in the range 10 to 50 gives 10 / 40 = 0.25. An empty range gives 0 instead of
    // dividing by zero.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f;
}

void Slider::set(float v, bool notify) {
    // NaN never compares equal, so it would be stored and count as a change.
    if (!std::isfinite(v)) return;
    v = std::clamp(v, min_, max_);
    if (whole_) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.raise(value_);
}

void Slider::setFillRect(RectTransform* r) {
    fill_ = r;
    updateVisuals();
}

void Slider::setHandleRect(RectTransform* r) {
    handle_ = r;
    updateVisuals();
}

void Slider::updateVisuals() {
    float f = normalizedValue();
    if (RectTransform* r = fill_.get()) r->setAnchors({0, r->anchorMin().y}, {f, r->anchorMax().y});
    if (RectTransform* r = handle_.get()) r->setAnchors({f, r->anchorMin().y}, {f, r->anchorMax().y});
}

void Slider::fromPointer(const PointerEventData& e) {
    if (!interactable || !isActiveAndEnabled() || !CanvasGroup::groupsAllowInteraction(gameObject())) return;
    RectTransform* own = rectTransformOf(gameObject());
    glm::vec2 local(transform()->inverseTransformPoint({e.position.x, e.position.y, 0}));
    Rect r = own->rect();
    if (r.width <= 0) return;
    setNormalizedValue(std::clamp((local.x - r.x) / r.width, 0.f, 1.f));
}

void Slider::onPointerDown(PointerEventData& e) {
    fromPointer(e);
}
void Slider::onDrag(PointerEventData& e) {
    fromPointer(e);
}

} // namespace engine::ui
