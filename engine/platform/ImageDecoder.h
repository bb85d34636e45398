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

/// Turns PNG and JPEG files into RGBA pictures (on stb_image). A picture whose header declares more
/// pixels than `maxPixels()` is refused before anything is decoded: a few bytes of PNG can ask for
/// gigabytes.
class ImageDecoder {
public:
    /// The most pixels a picture may have unless told otherwise: 8192 x 8192 (256 MiB decoded).
    static constexpr std::uint64_t kDefaultMaxPixels = std::uint64_t{8192} * 8192;
    /// Sets the most pixels (width times height) a picture may have, until the world ends; 0 restores the
    /// default.
    static void setMaxPixels(std::uint64_t pixels);
    /// The most pixels a picture may have.
    static std::uint64_t maxPixels();

    /// Decodes encoded picture bytes; answers none, with a warning naming `name`, when they do not decode.
    static std::optional<Picture> decode(std::span<const std::uint8_t> bytes,
                                         std::string_view name = "picture");
    /// Reads and decodes a picture file; answers none, with a warning, when it is missing or does not decode.
    static std::optional<Picture> decodeFile(const std::filesystem::path& path);
};

} // namespace engine
