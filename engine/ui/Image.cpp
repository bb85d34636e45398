/*
 * Stores the fill amount for drawing; NaN and both infinities become 0.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::setFillAmount(float f) {
    fillAmount_ = std::isfinite(f) ? std::clamp(f, 0.f, 1.f) : 0.f;
}

} // namespace engine::ui
