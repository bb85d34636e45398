#pragma once
#include <cstdint>
#include <vector>

namespace engine {

/// A block of raw bytes: file contents, response bodies, encoded pictures.
using Bytes = std::vector<std::uint8_t>;

} // namespace engine
