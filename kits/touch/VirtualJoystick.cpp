/*
 * Turns the pointer's position into a deflection from the pad's centre, writes it to two named
 * axes and places the knob to match. Press and drag share `moveTo`. Pointer up and end of drag
 * share `release`, which may run twice in a row with the same result.
 */
#include "kits/touch/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kits/touch/TouchControls.h"

namespace kits::touch {

void VirtualJoystick::moveTo(glm::vec2 screenPoint) {
    auto* rt = engine::ui::rectTransformOf(gameObject());
    const engine::ui::Rect r = rt->worldRect();
    const glm::vec2 centre = r.center();
    // canvas units: the pad's world rectangle is in pixels, so scale the travel with the canvas
    auto* canvas = gameObject()->getComponentInParent<engine::ui::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    // With a range of 70 and a scale of 2, 70 pixels from the centre give 0.5 and 140 give full
    // deflection.
    glm::vec2 d = (screenPoint - centre) / (range * scale);
    if (glm::length(d) > 1.f) d = glm::normalize(d);
    value_ = d;
    TouchControls::setAxis(horizontalAxis, d.x);
    TouchControls::setAxis(verticalAxis, d.y);
    TouchControls::noteTouch();
    // Uses the limited deflection, so the knob stops at the rim when the finger goes beyond it.
    if (knob) knob->setPosition(glm::vec3(centre + d * range * scale, 0.f));
}

void VirtualJoystick::release() {
    value_ = glm::vec2(0.f);
    TouchControls::ResetAxis(horizontalAxis);
    TouchControls::ResetAxis(verticalAxis);
    if (knob) {
        auto* rt = engine::ui::rectTransformOf(gameObject());
        knob->setPosition(glm::vec3(rt->worldRect().center(), 0.f));
    }
}

void VirtualJoystick::onPointerDown(engine::ui::PointerEventData& e) {
    moveTo(e.position);
}

void VirtualJoystick::onDrag(engine::ui::PointerEventData& e) {
    moveTo(e.position);
}

void VirtualJoystick::onPointerUp(engine::ui::PointerEventData&) {
    release();
}

void VirtualJoystick::onEndDrag(engine::ui::PointerEventData&) {
    release();
}

// Without this the axes would keep the last deflection after the stick is gone.
void VirtualJoystick::onDisable() {
    TouchControls::ResetAxis(horizontalAxis);
    TouchControls::ResetAxis(verticalAxis);
    value_ = glm::vec2(0.f);
}

} // namespace kits::touch
