#pragma once
// Builds zip archives for tests with libzip, hostile ones included: entries can carry any name, Unix file
// types (symbolic links, devices) in their external attributes, and any compression method.
#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Bytes.h"
#include "engine/render/RenderBackend.h"

namespace test_support {

/// One entry of a test archive.
struct ZipEntry {
    std::string name;                  ///< stored exactly as given
    std::string data;                  ///< contents (a link's target for symbolic links)
    mode_t type = S_IFREG;             ///< Unix file type recorded for the entry
    zip_int32_t method = ZIP_CM_STORE; ///< compression method
};

/// Writes an archive of `entries` to `file` and answers its bytes.
inline std::string writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("zip_open failed");
    for (const auto& e : entries) {
        zip_source_t* source = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        const zip_int64_t index = zip_file_add(z, e.name.c_str(), source, ZIP_FL_ENC_RAW);
        if (index < 0) {
            zip_source_free(source);
            throw std::runtime_error("zip_file_add failed for " + e.name + ": " + zip_strerror(z));
        }
        const auto i = static_cast<zip_uint64_t>(index);
        zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(e.type | 0644) << 16);
        zip_set_file_compression(z, i, e.method, 9);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Overwrites a file with bytes.
inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

/// A PNG picture of one colour, as file bytes.
inline std::string pngBytes(const std::filesystem::path& scratch, int width, int height, std::uint8_t r,
                            std::uint8_t g, std::uint8_t b) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    std::string error;
    if (!engine::writePng(scratch, width, height, rgba.data(), error)) throw std::runtime_error(error);
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Bytes that do not compress: a simple generator's output.
inline std::string noise(std::size_t size, std::uint32_t seed = 7) {
    std::string out(size, '\0');
    for (auto& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

/// The packed (compressed) and unpacked sizes the archive records for an entry.
inline std::pair<std::uint64_t, std::uint64_t> recordedSizes(const std::filesystem::path& file,
                                                             const std::string& name) {
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!z) throw std::runtime_error("zip_open failed");
    zip_stat_t st;
    zip_stat_init(&st);
    const int found = zip_stat(z, name.c_str(), ZIP_FL_ENC_RAW, &st);
    zip_discard(z);
    if (found != 0) throw std::runtime_error("no entry " + name);
    return {st.comp_size, st.size};
}

} // namespace test_support
