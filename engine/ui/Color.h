#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace engine::ui {

/// RGBA colour, each channel 0..1.
using Color = glm::vec4;

/// Named colours used by scene code and rich text.
namespace colors {
inline constexpr Color white{1, 1, 1, 1};           ///< opaque white
inline constexpr Color black{0, 0, 0, 1};           ///< opaque black
inline constexpr Color clear{0, 0, 0, 0};           ///< fully transparent
inline constexpr Color red{1, 0, 0, 1};             ///< opaque red
inline constexpr Color green{0, 1, 0, 1};           ///< opaque green
inline constexpr Color blue{0, 0, 1, 1};            ///< opaque blue
inline constexpr Color yellow{1, 0.92f, 0.016f, 1}; ///< opaque yellow
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};   ///< opaque mid grey
} // namespace colors

/// A colour from 8-bit channels.
constexpr Color rgba8(int r, int g, int b, int a = 255) {
    return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, float(a) / 255.f};
}

/// Parses "#rgb", "#rrggbb", "#rrggbbaa" or a colour name ("red", "white", ...); none if not a colour.
std::optional<Color> parseColor(std::string_view text);

} // namespace engine::ui
