#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/data/LevelModel.h"

namespace game {

/// Reads a level's figures from its record on demand and unlocks it.
class LevelModelController {
public:
    /// A controller for `model` (a default model when none is given).
    explicit LevelModelController(std::unique_ptr<LevelModel> model = nullptr);
    /// Gives the controller a fresh default model.
    void Init();
    /// The model.
    LevelModel& model() { return *model_; }
    /// The model.
    const LevelModel& model() const { return *model_; }

    /// The coin price ("levelCost", decimal text); 0 with an error line when it cannot be read.
    std::int32_t getLevelCost() const;
    /// Whether the player has unlocked the level.
    bool getIfUnlocked() const { return model_->isUnlocked; }
    /// The display name ("levelName"); empty when missing.
    std::string getLevelName() const;
    /// The money reward ("levelReward").
    std::int32_t getLevelReward() const;
    /// The number of computer-driven opponents ("levelAiNumber").
    std::int32_t getAiNumber() const;
    /// The required score ("levelScoreRequired").
    std::int32_t getMaxScore() const;
    /// The key of the item the level requires ("levelItemReq"), or none (no log line).
    std::optional<std::string> getItemKey() const;
    /// The level key.
    const std::string& getKey() const { return model_->levelKey; }
    /// The section key.
    const std::string& getSectionNumber() const { return model_->sectionNumber; }
    /// Marks the level unlocked and records it in the game state (which saves).
    void unlockThisLevel();

private:
    std::int32_t figure(const char* key) const;
    std::unique_ptr<LevelModel> model_;
};

} // namespace game
