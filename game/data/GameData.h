#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/JsonFwd.h"
#include "game/data/DataModel.h"

namespace game {

struct GameDataRead;

/// The campaign save: everything that is written under "GameState".
struct GameData {
    DataModel data; ///< levels, robots and bikes

    friend bool operator==(const GameData&, const GameData&) = default;

    /// Reads a saved "GameState" text on top of the authored data: saved entries keep their saved values,
    /// members missing from a saved entry take the authored entry's values, and authored entries beyond the
    /// end of a saved array are appended. A text that is not JSON, has a member of the wrong type, or lacks
    /// a non-empty array of levels, robots or bikes is refused with the reason.
    static GameDataRead ReadSave(std::string_view text, const GameData& authored);
};

IP_JSON_DECLARE(GameData)

/// Outcome of `GameData::ReadSave`.
struct GameDataRead {
    std::optional<GameData> gameData; ///< the saved data, completed from the authored data; empty if refused
    std::string error;                ///< why the text was refused; empty when read
    bool completed = false;           ///< authored entries or members had to be added to the saved ones
};

} // namespace game
