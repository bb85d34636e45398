#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

/// Advances every running tween once a frame, after the late updates: scaled tweens by the frame's
/// scaled time, unscaled ones by its unscaled time. A tween made during a frame (in an update, a click, a
/// late update) first moves in that frame's tween step, by the frame's whole time.
class TweenSystem : public WorldSystem {
public:
    /// The current world's system, created when first needed.
    static TweenSystem& ensure();
    /// Takes a new tween into the running set.
    TweenHandle add(std::shared_ptr<Tween> tween);
    /// The running tweens, oldest first.
    const std::vector<std::shared_ptr<Tween>>& tweens() const { return tweens_; }
    /// Random source of the shakes (their own, so shakes do not disturb the game's sequence).
    std::minstd_rand& random() { return random_; }

    void lateFrame() override;
    void shutdown() override { tweens_.clear(); }

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::minstd_rand random_{12345};
};

} // namespace engine::tween
