// The glTF reader's code, compiled on its own: it is the largest single piece of the engine's build, and
// apart from the model loader (Model.cpp) it compiles in parallel with it.
#define TINYGLTF_IMPLEMENTATION
#include "engine/render/TinyGltf.h"
