#pragma once
// What the campaign save reader keeps for any text at all: reading never crashes and either gives the
// campaign or a reason; a campaign that was read writes out as a save that reads back the same, with
// nothing left to complete. The fuzz target and the corpus test both check it.
#include <string>
#include <string_view>

#include "content/campaign/CampaignData.h"
#include "engine/platform/Json.h"
#include "game/data/GameData.h"

namespace campaign_fuzz {

/// What went wrong with `text`, or an empty text when the reader behaved.
inline std::string saveFault(std::string_view text) {
    static const game::GameData authored = content::campaign::authoredGameData();
    game::GameDataRead first = game::GameData::ReadSave(text, authored);
    if (!first.gameData) return first.error.empty() ? "refused without a reason" : std::string();
    if (!first.error.empty()) return "read but named an error: " + first.error;
    const game::GameData& read = *first.gameData;
    if (read.data.levelModel.size() < authored.data.levelModel.size() ||
        read.data.robotModel.size() < authored.data.robotModel.size() ||
        read.data.bikeModel.size() < authored.data.bikeModel.size())
        return "a read campaign has fewer entries than the authored one";
    const std::string written = engine::Json::write(read);
    game::GameDataRead second = game::GameData::ReadSave(written, authored);
    if (!second.gameData) return "what was written cannot be read: " + second.error;
    if (second.completed) return "what was written still needed completing";
    if (!(*second.gameData == read)) return "what was written reads back differently";
    return {};
}

} // namespace campaign_fuzz
