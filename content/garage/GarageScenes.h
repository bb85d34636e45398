#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace content::garage {

/// Builds the garage's start-up scene: the splash with its status line and bar, and the managers and
/// interface that stay for the whole run (data, sound, styles, gifts, the top bar and its panels).
void buildSplashScene();

/// Builds the persistent interface of the garage under a new root object "PermenentUIPanelHandler": the
/// top bar, the stats panel, the shop, the unlock pop-up and the loading screen. Answers the root.
engine::GameObject* buildPermanentInterface();

/// Builds the coin gift overlay under a new root object "GlobalGiftManager". Answers the root.
engine::GameObject* buildGiftOverlay();

/// Builds the garage's menu scene: the welcome panel, the car garage, the robot hangar and the arena panel
/// over the display stands, with the bottom bar.
void buildMainMenuScene();

/// Where the arena pictures are shipped: "arenas/Arena<n>.png" of the data folder (n from 1).
std::string arenaPictureFile(int index);

/// Name of the tool scene that frames the arena for the arena pictures (not part of a front end).
inline constexpr const char* kArenaViewsScene = "ArenaViews";
/// Registers the arena-views scene: the arena as it is played and a camera that the message "ShowView"
/// with an arena index places on that arena's view.
void registerArenaViewsScene();

} // namespace content::garage
