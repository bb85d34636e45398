/*
 * Turns text into a colour, choosing by the first character between hex notation and a
 * case-insensitive table of names. Text that fits neither yields no colour rather than a default,
 * and surrounding spaces are not trimmed.
 */
#include "engine/ui/Color.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::ui {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> parseColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        std::string_view h = text.substr(1);
        // Every digit is checked here, so the two lambdas below never work with the -1 of a failed
        // `hexDigit`.
        for (char c : h)
            if (hexDigit(c) < 0) return std::nullopt;
        auto pair = [&](std::size_t i) { return float(hexDigit(h[i]) * 16 + hexDigit(h[i + 1])) / 255.f; };
        // Multiplying by 17 doubles the digit: 8 becomes 136, the same as the pair 88.
        auto single = [&](std::size_t i) { return float(hexDigit(h[i]) * 17) / 255.f; };
        if (h.size() == 3) return Color(single(0), single(1), single(2), 1.f);
        if (h.size() == 4) return Color(single(0), single(1), single(2), single(3));
        if (h.size() == 6) return Color(pair(0), pair(2), pair(4), 1.f);
        if (h.size() == 8) return Color(pair(0), pair(2), pair(4), pair(6));
        return std::nullopt;
    }
    std::string lower(text);
    // The `unsigned char` parameter matters: `std::tolower` is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    struct Named {
        const char* name;
        Color color;
    };
    // Some names differ from the constants in `colors`: "green" is the darker 0, 128, 0 while
    // "lime" gives `colors::green`, and "yellow" is not `colors::yellow`.
    static const Named names[] = {
        {"white", colors::white},       {"black", colors::black},       {"red", colors::red},
        {"green", rgba8(0, 128, 0)},    {"lime", colors::green},        {"blue", colors::blue},
        {"yellow", rgba8(255, 255, 0)}, {"orange", rgba8(255, 165, 0)}, {"grey", colors::grey},
        {"gray", colors::grey},         {"cyan", rgba8(0, 255, 255)},   {"magenta", rgba8(255, 0, 255)},
        {"clear", colors::clear},       {"brown", rgba8(165, 42, 42)},  {"purple", rgba8(128, 0, 128)},
    };
    for (const Named& n : names)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

} // namespace engine::ui
