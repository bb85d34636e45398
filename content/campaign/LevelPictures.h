#pragma once
#include <filesystem>
#include <string>

namespace content::campaign {

/// Where the level pictures are shipped: "levels/<imageLink>.png" of the data folder.
std::filesystem::path levelPicturePath(const std::filesystem::path& dataFolder, const std::string& imageLink);

/// Registers the picture of every authored level as the sprite "UI/LevelImages/<imageLink>"; a picture that
/// is missing or does not decode is left out with a warning (its button shows no picture).
void registerLevelPictures();

/// Registers the level button template "UI/Level/LevelTemplate".
void registerLevelTemplate();

/// Name of the scene that frames the city for the level pictures (a tool scene, not part of a front end).
inline constexpr const char* kLevelViewsScene = "LevelViews";

/// Registers the level-views scene: the generated city under the game's lighting and a camera that the
/// message "ShowView" with a level index places on that level's view.
void registerLevelViewsScene();

} // namespace content::campaign
