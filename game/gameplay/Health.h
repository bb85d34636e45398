#pragma once
#include <cstdint>

namespace game {

/// A plain health record: the maximum and what is left.
struct Health {
    std::int32_t totalHealth = 0;   ///< full health
    std::int32_t currentHealth = 0; ///< health left
};

} // namespace game
