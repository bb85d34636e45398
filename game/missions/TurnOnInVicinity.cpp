/*
 * Supplies the three campaign forms to the inherited distance check and plays a sound on trigger
 * entry.
 */
#include "game/missions/TurnOnInVicinity.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/PlayerStateManager.h"

namespace game {

void TurnOnInVicinity::findFollowed() {
    auto* forms = PlayerStateManager::Instance();
    if (!forms) return;
    toFollow.push_back(forms->bike);
    toFollow.push_back(forms->flyBike);
    toFollow.push_back(forms->robot);
}

void TurnOnInVicinity::onTriggerEnter(engine::Collider& other) {
    // Matches part of the tag, so "PlayerBike" would pass as well as "Player".
    if (other.gameObject()->tag().find("Player") == std::string::npos) return;
    if (audiosource && audioclip) audiosource->playOneShot(audioclip);
}

} // namespace game
