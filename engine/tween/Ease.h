#pragma once

namespace engine::tween {

/// Shape of a tween's progress over its duration.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

/// The ease every tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress `t` in 0..1 (0 maps to 0 and 1 to 1).
float evaluate(Ease ease, float t);

} // namespace engine::tween
