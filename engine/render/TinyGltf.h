#pragma once
// The glTF reader the models are read with (tinygltf). Its JSON parser is nlohmann/json; pictures go
// through our own decoder, so tinygltf's own image reading and writing are left out. Include this
// instead of <tiny_gltf.h> so that every file sees the reader with the same settings.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop
