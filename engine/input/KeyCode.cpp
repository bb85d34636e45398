/*
 * Translates between key codes and their names through one table whose positions equal the enum
 * values. Both directions depend on that order, so a key added to the enum needs its name at the
 * same place.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char cast matters: tolower is undefined for negative char values.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string_view keyName(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

// Tries the table names first, then the aliases, then a single digit.
std::optional<KeyCode> keyNamed(std::string_view name) {
    const std::string n = lower(name);
    if (n.empty() || n == "none") return std::nullopt;
    // Starts at 1 because slot 0 is None, which counts as no key.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (lower(kNames[i]) == n) return static_cast<KeyCode>(i);
    struct Alias {
        std::string_view name;
        KeyCode key;
    };
    // Alias names must be in lower case, as they are compared with the lowered input.
    static constexpr Alias kAliases[] = {
        {"enter", KeyCode::Return},        {"esc", KeyCode::Escape},      {"back", KeyCode::Escape},
        {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},  {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},    {"shift", KeyCode::LeftShift}, {"ctrl", KeyCode::LeftControl},
        {"control", KeyCode::LeftControl}, {"alt", KeyCode::LeftAlt},     {"del", KeyCode::Delete},
    };
    for (const auto& a : kAliases)
        if (a.name == n) return a.key;
    // Needs Alpha0 to Alpha9 to be consecutive: "7" gives Alpha0 + 7, which is Alpha7.
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    return std::nullopt;
}

} // namespace engine
