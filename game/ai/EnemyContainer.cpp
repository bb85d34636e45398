/*
 * Supplies opponents by mission kind and keeps one class-wide reference to the scene's container.
 * `SpawnEnemy` either hands out an AI car already in the scene or builds a new object from a
 * randomly drawn template. The two need different handling: a car comes as it stands, while a copy
 * comes inactive and must be switched on by its user.
 */
#include "game/ai/EnemyContainer.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

// The search covers calls made before `start` has registered a container, and its result is kept
// for later calls.
EnemyContainer* EnemyContainer::enemyContainer() {
    auto& r = engine::classWideInstance<EnemyContainer>();
    if (!r) r = engine::findObjectOfType<EnemyContainer>();
    return r.get();
}

void EnemyContainer::start() {
    auto& r = engine::classWideInstance<EnemyContainer>();
    if (!r) r = this;
}

void EnemyContainer::onDestroy() {
    auto& r = engine::classWideInstance<EnemyContainer>();
    // Only the registered container clears the reference, so destroying a second one leaves the
    // first in place.
    if (r.get() == this) r = nullptr;
}

const std::vector<engine::Prefab>& EnemyContainer::templatesFor(const std::string& type) const {
    if (type == "Enemies") return enemies;
    if (type == "MissionReach") return chasePoint;
    // Any unrecognised kind, misspelt ones included, ends up with the civilians.
    return civilians;
}

engine::Prefab EnemyContainer::SelectPlayer(const std::string& type) {
    const auto& list = templatesFor(type);
    if (list.empty()) {
        engine::Log::error("EnemyContainer: no template for \"" + type + "\"; nothing spawned");
        return {};
    }
    return list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
}

engine::GameObject* EnemyContainer::SpawnEnemy(const std::string& enemytype) {
    if (enemytype == "Chase") {
        engine::Log::info("Random i");
        std::vector<engine::GameObject*> live;
        // Cars that no longer exist leave empty references, which are dropped before the draw so
        // that it cannot pick one.
        for (const auto& car : aiCars)
            if (car) live.push_back(car.get());
        if (live.empty()) {
            engine::Log::error("EnemyContainer: no AI car to chase; nothing spawned");
            return nullptr;
        }
        return live[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(live.size())))];
    }
    const engine::Prefab prefab = SelectPlayer(enemytype);
    if (!prefab.valid()) return nullptr;
    engine::GameObject* copy = engine::instantiate(prefab, static_cast<engine::Transform*>(nullptr));
    if (!copy) {
        engine::Log::error("EnemyContainer: the template \"" + prefab.name() + "\" built nothing");
        return nullptr;
    }
    copy->setActive(false);
    return copy;
}

} // namespace game
