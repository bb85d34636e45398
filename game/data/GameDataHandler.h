#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/data/GameData.h"

namespace game {

/// Holds the campaign data and keeps it in the preference store as one JSON text under "GameState".
class GameDataHandler : public engine::Behaviour {
public:
    /// The preference key of the campaign save.
    static constexpr std::string_view kSaveKey = "GameState";
    /// Where a save that could not be read is kept for inspection (older ones under ".2", ".3").
    static constexpr std::string_view kDamagedSaveKey = "GameState.damaged";
    /// How many damaged saves are kept.
    static constexpr int kKeptDamagedSaves = 3;

    /// A handler whose data starts as the authored campaign.
    explicit GameDataHandler(GameData authored = {}) : gameData(std::move(authored)) {}

    /// The campaign data in use: the authored data until a save replaces it at creation.
    GameData gameData;

    /// The cached handler, or the first one in the loaded scenes when none is cached or it was destroyed.
    static GameDataHandler* Instance();
    /// Caches the given handler.
    static void SetInstance(GameDataHandler* handler);

    /// Routine: replaces `gameData` with the saved campaign (in its first step), then waits one frame.
    /// A save that cannot be read is kept aside and the authored data is saved in its place.
    engine::Routine LoadSave();
    /// Routine: writes `gameData` under "GameState", logs "Saved" and flushes the store (in its first
    /// step, so within the call that starts it), then waits one frame.
    engine::Routine UpdateSave();

protected:
    /// Loads the save if there is one, else writes the authored data as the first save.
    void awake() override;

private:
    static void KeepDamagedSave(const std::string& text);
};

} // namespace game
