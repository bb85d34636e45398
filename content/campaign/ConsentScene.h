#pragma once

namespace engine {
class GameObject;
}

namespace content::campaign {

/// The terms and privacy text of the consent panel.
extern const char* const kTermsText;

/// Builds the consent panel, the backdrop with the game's title and loading hint, the privacy button and
/// their `UserConsentManager`, on a canvas of their own above the scene's other interface. In the first
/// scene the manager asks for consent; in a later one it only offers the privacy button.
engine::GameObject* buildConsentInterface();

/// Builds the first scene of both front ends: the ads service, the ad moments and the analytics facade
/// (all three kept across scene loads), a camera and the consent interface.
void buildConsentScene();

} // namespace content::campaign
