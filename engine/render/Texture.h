#pragma once
#include <memory>

#include "engine/platform/ImageDecoder.h"

namespace engine {

/// A picture the renderer draws from; it uploads it once and keeps it while the pointer lives.
using Texture = std::shared_ptr<const Picture>;

} // namespace engine
