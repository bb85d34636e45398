/*
 * Pairs templates with places by index and records each copy in `list`, which is what `Reset`
 * later works from.
 */
#include "game/missions/DrugDealManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void DrugDealManager::Init() {
    for (std::size_t i = 0; i < gm.size(); ++i) {
        // With three templates and two places, indices 0 and 1 are still tried and index 2 is
        // logged and skipped.
        if (i >= lm.size() || !lm[i]) {
            engine::Log::error("DrugDealManager: no place for deal object " + std::to_string(i) +
                               "; skipped");
            continue;
        }
        engine::GameObject* copy = engine::instantiate(gm[i], lm[i]->position(), lm[i]->rotation());
        if (!copy) continue;
        list.push_back(copy);
        copy->setActive(true);
    }
}

void DrugDealManager::Reset() {
    for (const auto& copy : list)
        if (copy) engine::destroy(copy.get());
    list.clear();
}

} // namespace game
