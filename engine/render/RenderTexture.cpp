/*
 * Creates shared render textures; the constructor raises each side to at least 1.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    return std::make_shared<RenderTexture>(glm::ivec2(width, height));
}

} // namespace engine
