#pragma once
#include <charconv>
#include <cstdlib>
#include <string>

namespace game {

/// Shared base record of the campaign's robots and bikes; it has no fields of its own.
struct CharacterModel {
    friend bool operator==(const CharacterModel&, const CharacterModel&) = default;
};

/// A figure as a JSON number: the shortest decimal that reads back as the same float, so a figure
/// authored as 0.6 is saved as 0.6 rather than as the float's full double expansion.
inline double figureForJson(float figure) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, figure);
    if (ec != std::errc()) return figure;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

} // namespace game
