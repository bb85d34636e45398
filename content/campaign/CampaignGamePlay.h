#pragma once

namespace engine {
class GameObject;
}

namespace content::campaign {

/// Builds the campaign's "GamePlay" scene: the generated city, the three robots, motorbikes and flying
/// bikes with their controls and cameras, the transformation manager, the HUD (health bar, form and health,
/// pause), the minimap, the sound player and a few practice targets. The messaging canvas comes with
/// every scene.
void buildCampaignGamePlay();

} // namespace content::campaign
