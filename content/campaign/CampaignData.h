#pragma once
#include "game/data/GameData.h"

namespace engine {
class GameObject;
}

namespace content::campaign {

/// The campaign as authored: its levels in play order (the first unlocked, the last ending the campaign),
/// its robots and its bikes with their figures.
game::GameData authoredGameData();

/// Puts the campaign registry on `holder`: a `GameDataHandler` holding the authored campaign and a
/// `GameManager`. They share the object so the data travels with the registry across scene loads.
void addCampaignRegistry(engine::GameObject* holder);

} // namespace content::campaign
