/*
 * Gives the rest of the game indexed access to the campaign arrays that GameDataHandler owns; the
 * manager keeps no copy of them. Each lookup fetches the handler afresh through campaignData, then
 * goes through entryAt or countOf, which turn a missing handler or a bad index into null or 0. The
 * Update methods overwrite an entry in place and then start UpdateData, which has the handler save
 * the whole campaign.
 */
#include "game/data/GameManager.h"

#include <string>
#include <vector>

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/GameDataHandler.h"

namespace game {

namespace {

// The campaign data, or none with an error line naming the operation.
DataModel* campaignData(const char* operation) {
    GameDataHandler* handler = GameDataHandler::Instance();
    if (!handler) {
        engine::Log::error(std::string("GameManager.") + operation +
                           ": there is no GameDataHandler in the loaded scenes");
        return nullptr;
    }
    return &handler->gameData.data;
}

template <class T> T* entryAt(std::vector<T>* entries, int index, const char* operation) {
    // Silent on purpose of the null case: campaignData has already logged the missing handler, so
    // a second line would only repeat it.
    if (!entries) return nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= entries->size()) {
        // The size becomes an int before 1 is subtracted, so an empty array is reported as "0..-1"
        // and not with a huge unsigned number.
        engine::Log::error(std::string("GameManager.") + operation + ": index " + std::to_string(index) +
                           " is outside 0.." + std::to_string(static_cast<int>(entries->size()) - 1));
        return nullptr;
    }
    // Points into the handler's own array, so it must not be kept across a load, which replaces
    // the arrays.
    return &(*entries)[static_cast<std::size_t>(index)];
}

// A missing handler counts as 0, the same answer as an empty array.
template <class T> int countOf(std::vector<T>* entries) {
    return entries ? static_cast<int>(entries->size()) : 0;
}

} // namespace

GameManager* GameManager::Instance() {
    auto& instance = engine::classWideInstance<GameManager>();
    if (!instance) instance = engine::findObjectOfType<GameManager>();
    return instance.get();
}

void GameManager::SetInstance(GameManager* manager) {
    engine::classWideInstance<GameManager>() = manager;
}

void GameManager::awake() {
    // Instance() may answer another manager that was cached earlier; it is that one's object that
    // is kept, not necessarily this one's.
    if (GameManager* first = Instance()) engine::dontDestroyOnLoad(first->gameObject());
}

LevelModelFly* GameManager::GetLevel(int level) {
    DataModel* data = campaignData("GetLevel");
    return entryAt(data ? &data->levelModel : nullptr, level, "GetLevel");
}

int GameManager::GetTotalLevelCount() {
    DataModel* data = campaignData("GetTotalLevelCount");
    return countOf(data ? &data->levelModel : nullptr);
}

RobotModelFly* GameManager::GetRobot(int index) {
    DataModel* data = campaignData("GetRobot");
    return entryAt(data ? &data->robotModel : nullptr, index, "GetRobot");
}

int GameManager::GetALLRobotsCount() {
    DataModel* data = campaignData("GetALLRobotsCount");
    return countOf(data ? &data->robotModel : nullptr);
}

BikeModel* GameManager::GetBike(int index) {
    DataModel* data = campaignData("GetBike");
    return entryAt(data ? &data->bikeModel : nullptr, index, "GetBike");
}

int GameManager::GetAllBikesCount() {
    DataModel* data = campaignData("GetAllBikesCount");
    return countOf(data ? &data->bikeModel : nullptr);
}

// An index outside the array changes nothing and starts no save; UpdateRobot and UpdateBike follow
// the same pattern.
void GameManager::UpdateLevel(int index, LevelModelFly level) {
    DataModel* data = campaignData("UpdateLevel");
    if (LevelModelFly* slot = entryAt(data ? &data->levelModel : nullptr, index, "UpdateLevel")) {
        *slot = std::move(level);
        startRoutine(UpdateData());
    }
}

void GameManager::UpdateRobot(int index, RobotModelFly robot) {
    DataModel* data = campaignData("UpdateRobot");
    if (RobotModelFly* slot = entryAt(data ? &data->robotModel : nullptr, index, "UpdateRobot")) {
        *slot = robot;
        startRoutine(UpdateData());
    }
}

void GameManager::UpdateBike(int index, BikeModel bike) {
    DataModel* data = campaignData("UpdateBike");
    if (BikeModel* slot = entryAt(data ? &data->bikeModel : nullptr, index, "UpdateBike")) {
        *slot = bike;
        startRoutine(UpdateData());
    }
}

engine::Routine GameManager::UpdateData() {
    GameDataHandler* handler = GameDataHandler::Instance();
    if (!handler) {
        engine::Log::error("GameManager.UpdateData: there is no GameDataHandler in the loaded scenes");
        co_return;
    }
    // The handler writes before its first wait, so the data is stored by the time this routine
    // pauses.
    co_await handler->UpdateSave();
}

} // namespace game
