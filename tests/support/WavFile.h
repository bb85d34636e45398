#pragma once
// Writes small mono 16-bit WAV files for sound tests.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine::testing {

/// `seconds` of a sine tone of `hertz` at 8 kHz (0 Hz: silence).
inline void writeWav(const std::filesystem::path& file, double seconds, double hertz = 0) {
    const std::uint32_t rate = 8000;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * hertz * i / rate));
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t dataSize = frames * 2;
    out << "RIFF";
    u32(36 + dataSize);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataSize);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(dataSize));
}

} // namespace engine::testing
