#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace game {

/// The messaging canvas every scene includes: a screen-space canvas named "MessagingCanvas", drawn above
/// the scene's other interfaces, with the messaging system and its panels — "OnScreenMessageTop",
/// "OnScreenMessageMid" (and "OnScreenMessageMidAlt" for fallbacks), "OnScreenMessageCenter",
/// "OnScreenMessageCenterQ", "Panel_Ok_Cross", "OnScreenMessageInfo", "EdgeMessageRight",
/// "Panel_SideMessageLeftMiddle", "Panel_SideMessageRightMiddle", "Panel_FloatingMessage" and
/// "Panel_SideMessageRightMiddleWithOk".
class ZunMessagingCanvas {
public:
    /// Sorting order of the canvas: above menus and the HUD.
    static constexpr int kSortingOrder = 100;
    /// Builds one canvas with its panels (inside a scene build or an instantiation).
    static engine::GameObject* build();
    /// The canvas as a template.
    static engine::Prefab prefab();
};

} // namespace game
