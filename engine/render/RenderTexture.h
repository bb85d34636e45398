#pragma once
#include <memory>

#include <glm/glm.hpp>

namespace engine {

/// An off-screen picture that a camera draws into instead of the screen (`Camera::setTargetTexture`) and
/// that the interface shows (`ui::RawImage::setRenderTexture`): a 3D model inside a panel, a live view.
/// The renderer keeps the GPU side while the texture lives; headless runs draw nothing into it.
class RenderTexture {
public:
    /// A texture of `width` x `height` pixels (at least 1 x 1).
    static std::shared_ptr<RenderTexture> create(int width, int height);

    /// Size in pixels.
    glm::ivec2 size() const { return size_; }
    /// Changes the size; the renderer reallocates its pixels at the next frame.
    void setSize(glm::ivec2 size) { size_ = glm::max(size, glm::ivec2(1)); }
    /// Width over height.
    float aspect() const { return float(size_.x) / float(size_.y); }

    /// Use `create`.
    explicit RenderTexture(glm::ivec2 size) : size_(glm::max(size, glm::ivec2(1))) {}

private:
    glm::ivec2 size_;
};

} // namespace engine
