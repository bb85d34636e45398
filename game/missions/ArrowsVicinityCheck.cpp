/*
 * Falls back to a lookup by tag when `toFollow` has not been filled beforehand.
 */
#include "game/missions/ArrowsVicinityCheck.h"

namespace game {

void ArrowsVicinityCheck::findFollowed() {
    if (!toFollow.empty()) return;
    for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag(tagToFollow))
        toFollow.push_back(go);
}

} // namespace game
