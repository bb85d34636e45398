#pragma once
#include <string_view>

namespace game {

/// Names of the boolean animation-controller parameters the humanoid characters share.
struct ZunConstantManager {
    /// Standing.
    static constexpr std::string_view idle = "idle";
    /// Walking.
    static constexpr std::string_view walk = "walk";
    /// Shooting.
    static constexpr std::string_view shoot = "shoot";
    /// Dying.
    static constexpr std::string_view dead = "dead";
};

} // namespace game
