/*
 * Makes a clip from a path without decoding its samples. It checks that the path is a regular
 * file, opens it and works out the length by walking the chunks of a WAV header. A file that opens
 * but is not a WAV still counts as loaded, with length 0, while one that does not open is marked
 * unloaded.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Reads little-endian whatever the host's byte order: hex bytes 44 AC 00 00 give 0xAC44, which is
// 44100.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// Length of a RIFF/WAVE file from its "fmt " and "data" chunks; 0 when it is not one.
float wavLength(std::ifstream& in) {
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return 0.0f;
    }
    std::uint32_t byteRate = 0;
    // The limit of 64 chunks keeps a malformed file from holding the loop for long.
    for (int guard = 0; guard < 64; ++guard) {
        std::array<unsigned char, 8> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
            return 0.0f;
        }
        const std::uint32_t size = le32(head.data() + 4);
        if (std::memcmp(head.data(), "fmt ", 4) == 0 && size >= 16) {
            std::array<unsigned char, 16> fmt{};
            if (!in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) {
                return 0.0f;
            }
            byteRate = le32(fmt.data() + 8);
            // 16 bytes of the chunk are already read, and odd-sized chunks carry a padding byte:
            // size 18 skips 2 more.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            // 352800 data bytes at 176400 bytes per second give 2.0 s. A "data" chunk ahead of
            // "fmt " leaves the rate at 0, so the length is unknown.
            return byteRate ? float(double(size) / double(byteRate)) : 0.0f;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return 0.0f;
}

} // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file, float length)
    : name_(std::move(name)), file_(std::move(file)), length_(length) {
    // With an error code the check reports failure as false instead of throwing. It reads the
    // member because the parameter has been moved from.
    std::error_code ec;
    loaded_ = std::filesystem::is_regular_file(file_, ec);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file) {
    auto clip = std::make_shared<AudioClip>(file.stem().string(), file);
    std::ifstream in(file, std::ios::binary);
    if (!clip->loaded_ || !in) {
        clip->loaded_ = false;
        Log::warning("Audio clip '" + file.string() + "' could not be read; it plays as silence");
        return clip;
    }
    clip->length_ = wavLength(in);
    return clip;
}

} // namespace engine
