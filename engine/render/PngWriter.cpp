/*
 * Encodes RGBA pixels to PNG in memory first and opens the file only afterwards, so an encoding
 * failure leaves an existing file as it was.
 */
#include <cerrno>
#include <cstring>

#include "engine/render/RenderBackend.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <fstream>
#include <vector>

namespace engine {

bool writePng(const std::filesystem::path& file, int width, int height, const unsigned char* rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "nothing to write";
        return false;
    }
    std::vector<unsigned char> bytes;
    // stb takes a plain function pointer, so the lambda captures nothing and reaches the vector
    // through `ctx`.
    auto sink = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(ctx);
        auto* p = static_cast<unsigned char*>(data);
        out->insert(out->end(), p, p + size);
    };
    // Rows are tightly packed: 100 pixels of 4 bytes give a stride of 400.
    if (!stbi_write_png_to_func(sink, &bytes, width, height, 4, rgba, width * 4)) {
        error = "could not encode the picture";
        return false;
    }
    std::error_code ec;
    // The error code keeps this from throwing; a missing folder then shows up as a failed open.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error is seen by the check that follows.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace engine
