#pragma once
#include "engine/platform/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

/// A decoded picture: 8-bit RGBA pixels, rows from top to bottom, no padding.
struct Picture {
    int width = 0;  ///< pixels per row
    int height = 0; ///< number of rows
    Bytes pixels;   ///< width * height * 4 bytes: red, green, blue, alpha

    /// The four channels of the pixel at (x, y), y counted from the top row.
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

/// Turns PNG and JPEG files into RGBA pictures (on stb_image).
class ImageDecoder {
public:
    /// Decodes encoded picture bytes; answers none, with a warning naming `name`, when they do not decode.
    static std::optional<Picture> decode(std::span<const std::uint8_t> bytes,
                                         std::string_view name = "picture");
    /// Reads and decodes a picture file; answers none, with a warning, when it is missing or does not decode.
    static std::optional<Picture> decodeFile(const std::filesystem::path& path);
};

} // namespace engine
