#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace game {

/// The messaging canvas every scene includes: a screen-space canvas named "MessagingCanvas", drawn above
/// the scene's other interfaces, with the messaging system and its panels — "OnScreenMessageCenter",
/// "OnScreenMessageCenterQ", "Panel_Ok_Cross", "OnScreenMessageInfo", "EdgeMessageRight",
/// "Panel_SideMessageLeftMiddle", "Panel_SideMessageRightMiddle" and "Panel_SideMessageRightMiddleWithOk" —
/// and beside it the canvas "MessagingBanners" of the short banners "OnScreenMessageTop",
/// "OnScreenMessageMid" (and "OnScreenMessageMidAlt" for fallbacks) and "Panel_FloatingMessage", drawn
/// over the view and the HUD's readouts but under every panel, so a banner never covers a panel.
class ZunMessagingCanvas {
public:
    /// Sorting order of the canvas: above menus and the HUD.
    static constexpr int kSortingOrder = 100;
    /// Sorting order of the banners' canvas: just under the HUD's (whose panels then cover them).
    static constexpr int kBannerSortingOrder = 9;
    /// Builds one canvas with its panels (inside a scene build or an instantiation).
    static engine::GameObject* build();
    /// The canvas as a template.
    static engine::Prefab prefab();
};

} // namespace game
