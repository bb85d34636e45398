#pragma once
#include <cstdint>
#include <string>

namespace game {

/// The named text styles; a style's value is its index in the style registry.
enum class TextStyles : std::int32_t {
    HeadingStyleA = 0,
    HeadingStyleB = 1,
    HeadingStyleC = 2,
    ContentStyleA = 3,
    ContentStyleB = 4,
    ContentStyleC = 5,
    ButtonStyleA = 6,
    ButtonStyleB = 7,
    ButtonStyleC = 8,
};

/// The member's name ("HeadingStyleA"), or its number for a value outside the list.
std::string toString(TextStyles style);

} // namespace game
