#include "engine/platform/ImageDecoder.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <climits>
#include <string>

// The game ships and downloads PNG and JPEG only; the other decoders stay out of the build.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// back at the default with every new world
ClassWide<std::uint64_t>& pixelLimit() {
    static ClassWide<std::uint64_t> limit([] { return ImageDecoder::kDefaultMaxPixels; });
    return limit;
}
// Whether every Huffman table of a JPEG lists at most 256 codes. stb_image 2.27 writes past its table
// when the sixteen code counts of one add up to more than that (no valid picture does); other bytes are
// left to the decoder. Follows the segments as the decoder does, skipping the coded data between them.
bool jpegTablesFit(std::span<const std::uint8_t> b) {
    // the start marker, after any fill bytes (the decoder takes "FF FF D8" for one too)
    std::size_t i = 1;
    while (i < b.size() && b[i] == 0xFF)
        ++i;
    if (b.empty() || b[0] != 0xFF || i >= b.size() || b[i] != 0xD8) return true;
    ++i;
    while (i + 1 < b.size()) {
        const std::uint8_t marker = b[i + 1];
        if (b[i] != 0xFF || marker == 0xFF) {
            ++i; // coded data, or a fill byte before a marker
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2; // a stuffed byte or a marker without a length
            continue;
        }
        if (marker == 0xD9 || i + 4 > b.size()) return true;
        const std::size_t end = i + 2 + (std::size_t(b[i + 2]) << 8 | b[i + 3]);
        if (marker == 0xC4) {
            // the decoder reads tables while the segment's length lasts: class and slot, 16 counts, the
            // codes; past the end of the data it reads zeros
            for (std::size_t t = i + 4; t < end && t < b.size();) {
                std::size_t codes = 0;
                for (std::size_t k = 1; k <= 16 && t + k < b.size(); ++k)
                    codes += b[t + k];
                if (codes > 256) return false;
                t += 17 + codes;
            }
        }
        i = end;
    }
    return true;
}

// Whether every chunk of a PNG lies inside the data. stb_image 2.27 sets aside a chunk's stated length
// before it reads a byte of it, so a few bytes could ask for gigabytes; a chunk that runs past the end
// means the file is cut short, which the decoder would refuse after all.
bool pngChunksFit(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(kSignature, kSignature + 8, b.begin())) return true;
    for (std::size_t i = 8; i < b.size();) {
        if (b.size() - i < 12) return false; // length, type and checksum at least
        const std::size_t length =
            std::size_t(b[i]) << 24 | std::size_t(b[i + 1]) << 16 | std::size_t(b[i + 2]) << 8 | b[i + 3];
        if (length > b.size() - i - 12) return false;
        if (b[i + 4] == 'I' && b[i + 5] == 'E' && b[i + 6] == 'N' && b[i + 7] == 'D') return true;
        i += 12 + length;
    }
    return true;
}

} // namespace

void ImageDecoder::setMaxPixels(std::uint64_t pixels) {
    pixelLimit() = pixels ? pixels : kDefaultMaxPixels;
}

std::uint64_t ImageDecoder::maxPixels() {
    return *pixelLimit();
}

std::optional<Picture> ImageDecoder::decode(std::span<const std::uint8_t> bytes, std::string_view name) {
    auto fail = [&](std::string_view reason) {
        Log::warning("ImageDecoder: cannot decode " + std::string(name) + ": " + std::string(reason));
        return std::nullopt;
    };
    if (bytes.empty()) return fail("no data");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("too large");
    if (!jpegTablesFit(bytes)) return fail("a Huffman table of the JPEG lists more than 256 codes");
    if (!pngChunksFit(bytes)) return fail("a chunk of the PNG runs past the end of its data");
    int width = 0, height = 0, channels = 0;
    const int length = static_cast<int>(bytes.size());
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        if (pixels > maxPixels())
            return fail(std::to_string(width) + "x" + std::to_string(height) +
                        " pixels are more than the limit of " + std::to_string(maxPixels()));
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        return fail(reason ? reason : "unknown format");
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(data,
                          data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return picture;
}

std::optional<Picture> ImageDecoder::decodeFile(const std::filesystem::path& path) {
    auto bytes = Files::readBytes(path);
    if (!bytes) {
        Log::warning("ImageDecoder: cannot decode " + path.string() + ": " + bytes.error);
        return std::nullopt;
    }
    return decode(*bytes, path.string());
}

} // namespace engine
