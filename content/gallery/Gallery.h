#pragma once
#include <string>
#include <vector>

namespace content::gallery {

/// Name of the gallery scene.
inline constexpr const char* kGalleryScene = "Gallery";

/// The shipped models in the order the gallery shows them, row by row.
const std::vector<std::vector<std::string>>& galleryRows();

/// Builds the gallery into the scene being built: every shipped model on a turning display stand with its
/// name under it, rows under the game's light with shadows, a few effects running, and the free camera.
void buildGallery();
/// Registers the gallery scene under `kGalleryScene` in the running world.
void registerGalleryScene();

} // namespace content::gallery
