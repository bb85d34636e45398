/*
 * Answers a level's figures by reading its record at every call instead of caching them. The
 * numeric getters share one reader that falls back to 0, and unlocking changes the model first and
 * the game state second.
 */
#include "game/data/LevelModelController.h"

#include "engine/core/Log.h"
#include "game/data/GlobalGameManager.h"
#include "game/data/HashTableDB.h"

namespace game {

// A null model is replaced by a default one, because the other methods dereference the pointer
// without checking it.
LevelModelController::LevelModelController(std::unique_ptr<LevelModel> model)
    : model_(model ? std::move(model) : std::make_unique<LevelModel>()) {}

void LevelModelController::Init() {
    model_ = std::make_unique<LevelModel>();
}

// An absent entry yields 0 without a message from this method; an entry that is present but not a
// whole number also yields 0, with an error line naming the level.
std::int32_t LevelModelController::figure(const char* key) const {
    auto value = HashTableDB::getValueForKey(model_->hashtable, key);
    if (!value) {
        return 0;
    }
    if (auto number = HashTableDB::readWholeNumber(*value)) {
        return *number;
    }
    engine::Log::error("Level " + model_->levelKey + ": \"" + key + "\" holds " + value->describe() +
                       ", not a whole number");
    return 0;
}

std::int32_t LevelModelController::getLevelCost() const {
    return figure("levelCost");
}

std::string LevelModelController::getLevelName() const {
    return HashTableDB::getText(model_->hashtable, "levelName").value_or("");
}

std::int32_t LevelModelController::getLevelReward() const {
    return figure("levelReward");
}

std::int32_t LevelModelController::getAiNumber() const {
    return figure("levelAiNumber");
}

std::int32_t LevelModelController::getMaxScore() const {
    return figure("levelScoreRequired");
}

std::optional<std::string> LevelModelController::getItemKey() const {
    if (!model_->hashtable || !model_->hashtable->contains("levelItemReq")) {
        return std::nullopt;
    }
    return model_->hashtable->getText("levelItemReq");
}

// Without a manager the level is still unlocked in the model, but nothing is recorded in the game
// state.
void LevelModelController::unlockThisLevel() {
    model_->isUnlocked = true;
    if (auto* manager = GlobalGameManager::Instance()) {
        manager->gameStateController->unlockThisLevel(model_->levelKey);
    }
}

} // namespace game
