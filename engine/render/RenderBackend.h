#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/ImageDecoder.h"

namespace engine {

class RenderTexture;

/// What the last frame cost the renderer.
struct FrameStats {
    int cameras = 0;           ///< camera passes drawn
    int drawCalls = 0;         ///< GL draw calls, 3D and UI together
    int meshDrawCalls = 0;     ///< draw calls of the 3D pass
    int instances = 0;         ///< renderers drawn
    int culled = 0;            ///< renderers left out (outside a view or masked out), summed over cameras
    int uiQuads = 0;           ///< UI quads painted
    int uiTexts = 0;           ///< UI text blocks painted
    int uiDrawCalls = 0;       ///< draw calls of the UI layer
    int shadowDrawCalls = 0;   ///< draw calls of the shadow map (part of `meshDrawCalls`)
    int depthDrawCalls = 0;    ///< draw calls laying down depths before lighting (part of `meshDrawCalls`)
    int particleDrawCalls = 0; ///< draw calls of particles (one per emitter in view)
    int particles = 0;         ///< particles drawn
    long long triangles = 0;   ///< triangles of the 3D draw calls, shadow map included
};

/// Draws the world's cameras and the UI layer into the screen. The window's renderer is `GlRenderer`;
/// headless runs have none.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws one frame at `drawable` pixels: every enabled camera by depth, then the UI layer.
    virtual void renderFrame(glm::ivec2 drawable) = 0;
    /// Statistics of the last frame drawn.
    virtual const FrameStats& lastFrame() const = 0;
    /// Writes the last frame drawn to a PNG file; answers false with the reason in `error`.
    virtual bool screenshot(const std::filesystem::path& file, std::string& error) = 0;
    /// The pixels a camera last drew into `texture` (rows top to bottom); false when none were drawn.
    virtual bool readTexture(const std::shared_ptr<const RenderTexture>& texture, Picture& out) = 0;
};

/// Writes 8-bit RGBA pixels (rows top to bottom) to a PNG file; answers false with the reason in `error`.
bool writePng(const std::filesystem::path& file, int width, int height, const unsigned char* rgba,
              std::string& error);

} // namespace engine
