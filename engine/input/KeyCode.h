#pragma once
#include <optional>
#include <string_view>

namespace engine {

/// Keys of the keyboard (and the device's back key, which reads as Escape).
// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count ///< number of key codes, not a key
};
// clang-format on

/// The key's name as scripts write it ("A", "Space", "Escape", "UpArrow", "Alpha1", "F5").
std::string_view keyName(KeyCode key);
/// The key of a name, case-insensitive; a few common spellings are accepted too ("Enter", "Esc",
/// "Up", "1", "Shift", "Ctrl", "Back" for the back key). None when unknown.
std::optional<KeyCode> keyNamed(std::string_view name);

} // namespace engine
