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
// What is wrong with the Huffman tables of a JPEG that stb_image 2.27 would mishandle, or nothing. It writes
// past a table when the sixteen code counts of one add up to more than 256 (no valid picture does), and it
// decodes a scan with whatever a table slot that no segment defined holds in memory (reading far outside
// its tables). Other bytes are left to the decoder. Follows the segments as the decoder does, skipping the
// coded data between them.
std::string_view jpegTablesFault(std::span<const std::uint8_t> b) {
    // the start marker, after any fill bytes (the decoder takes "FF FF D8" for one too)
    std::size_t i = 1;
    while (i < b.size() && b[i] == 0xFF)
        ++i;
    if (b.empty() || b[0] != 0xFF || i >= b.size() || b[i] != 0xD8) return {};
    ++i;
    bool defined[2][4] = {}; // DC and AC tables, by slot
    bool progressive = false;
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
        if (marker == 0xD9 || i + 4 > b.size()) return {};
        const std::size_t end = i + 2 + (std::size_t(b[i + 2]) << 8 | b[i + 3]);
        // the decoder reads on through the data whatever a segment's length says, and zeros past its end
        auto at = [&](std::size_t k) -> std::uint8_t { return k < b.size() ? b[k] : 0; };
        if (marker == 0xC2) progressive = true;
        if (marker == 0xC4) {
            for (std::size_t t = i + 4; t < end && t < b.size();) {
                std::size_t codes = 0;
                for (std::size_t k = 1; k <= 16; ++k)
                    codes += at(t + k);
                if (codes > 256) return "a Huffman table of the JPEG lists more than 256 codes";
                const std::uint8_t slot = b[t];
                if ((slot >> 4) <= 1 && (slot & 15) <= 3) defined[slot >> 4][slot & 15] = true;
                t += 17 + codes;
            }
        }
        if (marker == 0xDA) {
            // components with their DC and AC slots, then the spectral start and the approximation
            const std::size_t count = at(i + 4);
            const std::size_t after = i + 5 + 2 * count;
            const bool dcScan = at(after) == 0;
            const bool firstPass = (at(after + 2) >> 4) == 0;
            const bool usesDc = !progressive || (dcScan && firstPass);
            const bool usesAc = !progressive || !dcScan;
            for (std::size_t c = 0; c < count; ++c) {
                const std::uint8_t slots = at(i + 6 + 2 * c);
                const std::size_t dc = slots >> 4, ac = slots & 15;
                // slots past 3 the decoder refuses itself
                if ((usesDc && dc <= 3 && !defined[0][dc]) || (usesAc && ac <= 3 && !defined[1][ac]))
                    return "a scan of the JPEG uses a Huffman table it never defined";
            }
        }
        i = end;
    }
    return {};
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
    if (const auto fault = jpegTablesFault(bytes); !fault.empty()) return fail(fault);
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
    // decode logs its own failures, so only the read error above needs a warning here.
    return decode(*bytes, path.string());
}

} // namespace engine
