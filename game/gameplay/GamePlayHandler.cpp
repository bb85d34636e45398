#include "game/gameplay/GamePlayHandler.h"

#include "engine/core/ClassWide.h"
#include "engine/core/World.h"
#include "game/data/LevelPositions.h"

namespace game {

namespace {
engine::Ref<GamePlayHandler>& cached() {
    static engine::ClassWide<engine::Ref<GamePlayHandler>> value;
    return value.get();
}
} // namespace

GamePlayHandler* GamePlayHandler::Instance() {
    auto& c = cached();
    if (!c) c = engine::findObjectOfType<GamePlayHandler>();
    return c.get();
}

// The level flow itself (spawning, briefing, panels) is being written; until then the controller only
// keeps the kill count so soldiers can report to it.
void GamePlayHandler::awake() {}
void GamePlayHandler::start() {}
void GamePlayHandler::OnEnemyKilled() { --remaningEnemies; }
void GamePlayHandler::CheckIfLevelComplete() {}
void GamePlayHandler::OnPlayerKilled() {}
void GamePlayHandler::OnPause() {}
void GamePlayHandler::OnResume() {}
void GamePlayHandler::Restart() {}
void GamePlayHandler::Next() {}
void GamePlayHandler::Back() {}
void GamePlayHandler::RateUS() {}
void GamePlayHandler::NotNow() {}
void GamePlayHandler::WatchVideoClick() {}
void GamePlayHandler::LaterClick() {}

} // namespace game
