#pragma once
// What the picture decoder keeps for any bytes at all: it never crashes, and a picture it answers has a
// size within the limit and exactly the pixels that size needs. The fuzz target and the corpus test both
// check it.
#include <span>
#include <string>

#include "engine/platform/ImageDecoder.h"

namespace image_fuzz {

/// What went wrong with `bytes`, or an empty text when the decoder behaved.
inline std::string imageFault(std::span<const std::uint8_t> bytes) {
    auto picture = engine::ImageDecoder::decode(bytes, "fuzz");
    if (!picture) return {};
    if (picture->width <= 0 || picture->height <= 0) return "a picture without pixels";
    const std::uint64_t pixels = std::uint64_t(picture->width) * std::uint64_t(picture->height);
    if (pixels > engine::ImageDecoder::maxPixels()) return "a picture larger than the limit";
    if (picture->pixels.size() != pixels * 4) return "the pixel data does not match the size";
    return {};
}

} // namespace image_fuzz
