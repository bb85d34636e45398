#pragma once
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

/// The OpenGL renderer of the window (OpenGL 3.3 core or OpenGL ES 3; the shaders compile as both).
/// It draws into an off-screen frame so that a screenshot can be taken between frames, then copies that
/// frame to the window. Needs a current GL context for its whole life.
class GlRenderer : public RenderBackend {
public:
    /// Sets up shaders and meshes on the current context; `gles` when the context is OpenGL ES.
    explicit GlRenderer(bool gles);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void renderFrame(glm::ivec2 drawable) override;
    const FrameStats& lastFrame() const override;
    bool screenshot(const std::filesystem::path& file, std::string& error) override;
    bool readTexture(const std::shared_ptr<const RenderTexture>& texture, Picture& out) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
