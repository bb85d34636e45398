/*
 * Keeps the latest health and the highest maximum seen, and derives from them a bar fraction, a
 * text line and an eased step.
 */
#include "game/frontend/HealthReadout.h"

#include <algorithm>
#include <cmath>

namespace game {

void HealthReadout::read(float health, float maximum) {
    health_ = health;
    // The maximum never shrinks: after 100, a reading of 120 raises it to 120.
    maximum_ = std::max({maximum_, maximum, health});
}

float HealthReadout::fraction() const {
    if (health_ <= 0 || maximum_ <= 0) return 0;
    return std::clamp(health_ / maximum_, 0.f, 1.f);
}

std::string HealthReadout::line(const std::string& form) const {
    // Rounding up keeps a sliver of health visible: 0.2 shows as 1, and 0 appears only at zero or
    // below.
    const int now = health_ <= 0 ? 0 : static_cast<int>(std::ceil(health_));
    const int top = std::max(static_cast<int>(std::round(maximum_)), now);
    return form + "  " + std::to_string(now) + " / " + std::to_string(top);
}

float HealthReadout::ease(float shown, float target, float k) {
    const float next = shown + (target - shown) * std::clamp(k, 0.f, 1.f);
    // Snaps once the gap is under 0.002, since easing by a fraction would otherwise only creep
    // closer.
    return std::abs(target - next) < 0.002f ? target : next;
}

} // namespace game
