#pragma once
#include <string>

namespace game {

/// How the HUD shows one form's health, for the bars and labels of both front ends: against the form's
/// current maximum, which is its own maximum or the most a revive filled it to (a revive fills every form
/// to 150, so a 100-point form then reads "150 / 150" and, after a hit, "120 / 150", never "150 / 100"),
/// with nothing left on the bar once the health is gone.
class HealthReadout {
public:
    /// Reads the form's health and its own maximum now.
    void read(float health, float maximum);
    /// The maximum the health is shown against.
    float maximum() const { return maximum_; }
    /// The part of the bar filled, 0..1: exactly 0 at or below no health.
    float fraction() const;
    /// The HUD line "ROBOT  90 / 100": whole points, rounded up while any health is left.
    std::string line(const std::string& form) const;
    /// One frame of a bar easing from `shown` towards `target` by the share `k` (0..1); it lands on the
    /// target once within a hair of it, so an emptied bar ends empty instead of creeping towards 0.
    static float ease(float shown, float target, float k);

private:
    float health_ = 0;
    float maximum_ = 0;
};

} // namespace game
