/*
 * Brings the loaded campaign level into a state worth measuring by working on the GamePlayHandler
 * singleton: the level starts without its opening delay, the soldiers on the field and the
 * handler's counters are changed together, and the briefing's button is pressed. The header's
 * prepare() runs these steps in that order and goes no further when no level started, so a scene
 * without a handler keeps its objects. Taking out the street life is a separate call.
 */
#include "app/BenchmarkScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ai/StreetLifeRecycler.h"
#include "game/data/GameManager.h"
#include "game/data/LevelPositions.h"
#include "game/gameplay/GamePlayHandler.h"

namespace app {

bool BenchmarkScene::startLevel(int level) {
    game::GamePlayHandler* handler = game::GamePlayHandler::Instance();
    if (!handler) return false;
    if (level >= 0) {
        if (game::GameManager* registry = game::GameManager::Instance()) registry->levelNo = level;
    }
    // A level that is already running is not started a second time.
    if (!handler->levelStarted()) {
        // the level would start after the scene's opening seconds: start it now instead
        handler->cancelInvoke("StartLevel");
        handler->StartLevel();
    }
    return handler->levelStarted();
}

void BenchmarkScene::setSoldierCount(int soldiers) {
    game::GamePlayHandler* handler = game::GamePlayHandler::Instance();
    if (soldiers < 0 || !handler || handler->enemies.empty()) return;
    std::vector<engine::GameObject*> present = engine::GameObject::findGameObjectsWithTag("Enemy");
    for (std::size_t i = std::size_t(soldiers); i < present.size(); ++i)
        engine::destroy(present[i]);
    // every level's spawn points, then rings of three metres, six metres ... round them
    std::vector<engine::Transform*> points;
    for (const auto& level : handler->levelPositions)
        if (level)
            for (const auto& p : level->positions)
                if (p) points.push_back(p.get());
    if (points.empty()) return;
    for (int i = int(present.size()); i < soldiers; ++i) {
        // With 4 points, i = 9 gives slot 1 and ring 2: the soldier stands 6 metres from the
        // second point, at an angle of about 4.8 radians. Ring 0 stands on the points themselves.
        const auto slot = std::size_t(i) % points.size();
        const int ring = i / int(points.size());
        const float turn = float(ring) * 2.39996f; // the golden angle: rings do not line up
        const glm::vec3 offset =
            ring == 0 ? glm::vec3(0) : glm::vec3(std::cos(turn), 0, std::sin(turn)) * (3.f * float(ring));
        const auto& prefab = handler->enemies[std::size_t(i) % handler->enemies.size()];
        if (engine::GameObject* soldier =
                engine::instantiate(prefab, points[slot]->position() + offset, points[slot]->rotation())) {
            soldier->setName("Enemy" + std::to_string(i + 1));
            soldier->setTag("Enemy");
        }
    }
    // Both counters have to follow the new head count, or the level would go on counting its own
    // number.
    handler->totalEnemies = handler->remaningEnemies = soldiers;
}

bool BenchmarkScene::closeBriefing() {
    // No button yet means false; prepare() then runs another frame and asks again, at most 30
    // times.
    engine::ui::Button* ok = engine::ui::findButton("ok");
    if (!ok) return false;
    ok->press();
    return true;
}

void BenchmarkScene::removeStreetLife() {
    // the traffic, passers-by and street props, and the level's own passers-by
    if (auto* life = engine::findObjectOfType<game::StreetLifeRecycler>())
        engine::destroy(life->gameObject());
    for (engine::GameObject* c : engine::GameObject::findGameObjectsWithTag("Civilian"))
        engine::destroy(c);
}

} // namespace app
