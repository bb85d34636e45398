#pragma once
#include <memory>
#include <string>

#include "engine/platform/ImageDecoder.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

/// A picture, or a part of one, that images draw.
struct Sprite {
    std::string name;                       ///< name for logs and lookups
    std::shared_ptr<const Picture> picture; ///< decoded pixels (none draws a plain quad)
    Rect uv{0, 0, 1, 1};                    ///< part of the picture, as fractions, y up
};

} // namespace engine::ui
