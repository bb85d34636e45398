#pragma once
#include <optional>
#include <string_view>

namespace engine {

/// How much drawing a machine can afford. It sizes the shadow maps and their filtering; everything is
/// drawn at the window's full resolution at every quality.
enum class RenderQuality {
    Low,    ///< one shadow cascade near the camera, one filtered tap
    Medium, ///< two cascades of 1024 texels, the far one redrawn every other frame (the default)
    High    ///< two cascades of 2048 texels redrawn every frame, soft edges everywhere
};

/// The quality the renderer draws at. It is the player's choice for the whole run, so it outlives worlds.
RenderQuality renderQuality();
/// Sets the quality; the renderer applies it from its next frame.
void setRenderQuality(RenderQuality quality);
/// The quality named "low", "medium" or "high"; none for any other name.
std::optional<RenderQuality> renderQualityNamed(std::string_view name);
/// The name of a quality ("low", "medium" or "high").
std::string_view renderQualityName(RenderQuality quality);

} // namespace engine
