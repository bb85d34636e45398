#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    /// end of a saved array are appended. A saved member of the wrong type (or an entry that is not an
    /// object) takes the authored value and is named in `repaired`; the rest of the save stands. A text
    /// that is not JSON or lacks a non-empty array of levels, robots or bikes is refused with the reason.
    static GameDataRead ReadSave(std::string_view text, const GameData& authored);
};

IP_JSON_DECLARE(GameData)

/// Outcome of `GameData::ReadSave`.
struct GameDataRead {
    std::optional<GameData> gameData;  ///< the saved data, completed from the authored data; empty if refused
    std::string error;                 ///< why the text was refused; empty when read
    bool completed = false;            ///< authored entries or members had to be added to the saved ones
    std::vector<std::string> repaired; ///< saved values of the wrong type that took the authored value
};

} // namespace game
