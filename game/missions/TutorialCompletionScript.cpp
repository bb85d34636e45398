/*
 * Runs the stored callbacks when an object tagged "Player" enters.
 */
#include "game/missions/TutorialCompletionScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void TutorialCompletionScript::onTriggerEnter(engine::Collider& other) {
    engine::GameObject* o = other.gameObject();
    if (!o || !o->compareTag("Player")) return;
    // Loops over a copy, so a callback may change `OnEnterEvent` meanwhile.
    for (auto& fn : std::vector<std::function<void()>>(OnEnterEvent))
        if (fn) fn();
}

} // namespace game
