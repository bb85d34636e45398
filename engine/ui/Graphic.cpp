/*
 * Supplies the rectangle lookup, default hit test and final colour that graphics share.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
    return rectTransformOf(gameObject());
}

void Graphic::awake() {
    // Called for its side effect: the rectangle transform exists from the start.
    rectTransform();
    UiSystem::ensure();
}

bool Graphic::hitTest(glm::vec2 point) const {
    return rectTransform()->containsWorldPoint(point);
}

Color Graphic::paintColor(float groupAlpha) const {
    // Channels multiply: alpha 0.8, tint 0.5 and group 0.5 give 0.2.
    Color c = color_ * tint_;
    c.a *= groupAlpha;
    return c;
}

} // namespace engine::ui
