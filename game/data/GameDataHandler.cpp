/*
 * Loads the campaign save over the authored data on waking, or writes a first save when none is
 * stored. A text that was refused or needed repair is set aside before the save key is
 * overwritten. A save that was read whole is not rewritten.
 */
#include "game/data/GameDataHandler.h"

#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StoreNotices.h"

namespace game {

GameDataHandler* GameDataHandler::Instance() {
    auto& instance = engine::classWideInstance<GameDataHandler>();
    // Searches the scene only while the slot is empty and stores the result for later calls.
    if (!instance) instance = engine::findObjectOfType<GameDataHandler>();
    return instance.get();
}

void GameDataHandler::SetInstance(GameDataHandler* handler) {
    engine::classWideInstance<GameDataHandler>() = handler;
}

void GameDataHandler::awake() {
    if (engine::PlayerPrefs::hasKey(kSaveKey)) {
        startRoutine(LoadSave());
    } else {
        startRoutine(UpdateSave());
    }
}

void GameDataHandler::KeepDamagedSave(const std::string& text) {
    // The newest under the damaged key, the older ones under ".2", ".3", ...; one save for all of them.
    engine::PlayerPrefs::Batch batch;
    auto keyFor = [](int generation) {
        return generation == 1 ? std::string(kDamagedSaveKey)
                               : std::string(kDamagedSaveKey) + "." + std::to_string(generation);
    };
    // Goes from the oldest slot down, so each text is copied before its own slot is overwritten.
    // With three kept, ".2" moves to ".3", then the plain key to ".2"; the former ".3" is lost.
    for (int generation = kKeptDamagedSaves; generation > 1; --generation) {
        if (engine::PlayerPrefs::hasKey(keyFor(generation - 1))) {
            engine::PlayerPrefs::setString(keyFor(generation),
                                           engine::PlayerPrefs::getString(keyFor(generation - 1)));
        }
    }
    engine::PlayerPrefs::setString(kDamagedSaveKey, text);
}

engine::Routine GameDataHandler::LoadSave() {
    const std::string text = engine::PlayerPrefs::getString(kSaveKey);
    // `gameData` serves as the authored base here, so it must not be changed before this read.
    GameDataRead read = GameData::ReadSave(text, gameData);
    if (!read.gameData) {
        // Must precede `UpdateSave`, which writes over the text under `kSaveKey`.
        KeepDamagedSave(text);
        engine::Log::error("The campaign save could not be read (" + read.error + "); it is kept under \"" +
                           std::string(kDamagedSaveKey) +
                           "\" and the campaign starts again from its authored data");
        engine::StoreNotices::add("The campaign save was damaged and could not be read: the campaign starts "
                                  "again. The damaged save is kept.");
        // `gameData` is still untouched on this path, so the authored campaign becomes the new
        // save.
        co_await UpdateSave();
        co_return;
    }
    gameData = std::move(*read.gameData);
    if (!read.repaired.empty()) {
        // Keeps the text as it was saved, wrong values included, since the repaired data replaces
        // it below.
        KeepDamagedSave(text);
        std::string fields;
        for (const auto& name : read.repaired) {
            fields += (fields.empty() ? "" : ", ") + name;
        }
        engine::Log::error("The campaign save held values of the wrong type (" + fields +
                           "); they take their authored values, the rest of the save is kept, and the save "
                           "as it was is kept under \"" +
                           std::string(kDamagedSaveKey) + "\"");
        engine::StoreNotices::add(
            "Part of the campaign save was damaged: " + std::to_string(read.repaired.size()) +
            (read.repaired.size() == 1 ? " value was" : " values were") +
            " reset, the rest of your progress is kept.");
        // Also stores any entries that were added, so a save both repaired and completed is
        // written once and skips the branch below.
        co_await UpdateSave();
        co_return;
    }
    if (read.completed) {
        engine::Log::info(
            "The campaign save was completed with levels, robots or bikes added since it was written");
        co_await UpdateSave();
        co_return;
    }
    // Nothing was changed, so nothing is written; the routine only waits a frame, as `UpdateSave`
    // does after writing.
    co_await engine::nextFrame();
}

engine::Routine GameDataHandler::UpdateSave() {
    engine::PlayerPrefs::setString(kSaveKey, engine::Json::write(gameData));
    engine::Log::info("Saved");
    engine::PlayerPrefs::save();
    co_await engine::nextFrame();
}

} // namespace game
