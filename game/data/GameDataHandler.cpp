/*
 * Loads the campaign from the preference store when the handler wakes, and writes it back as a
 * whole. An existing save is read over the authored data already in gameData; when there is none,
 * that data becomes the first save. LoadSave itself ends in UpdateSave whenever the stored text no
 * longer matches what is in use.
 */
#include "game/data/GameDataHandler.h"

#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

GameDataHandler* GameDataHandler::Instance() {
    auto& instance = engine::classWideInstance<GameDataHandler>();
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

engine::Routine GameDataHandler::LoadSave() {
    const std::string text = engine::PlayerPrefs::getString(kSaveKey);
    // gameData acts as the authored base here, so it must not have been changed before this call.
    GameDataRead read = GameData::ReadSave(text, gameData);
    if (!read.gameData) {
        // The unreadable text has to be copied first, because UpdateSave then overwrites kSaveKey.
        engine::PlayerPrefs::setString(kDamagedSaveKey, text);
        engine::Log::error("The campaign save could not be read (" + read.error + "); it is kept under \"" +
                           std::string(kDamagedSaveKey) +
                           "\" and the campaign starts again from its authored data");
        co_await UpdateSave();
        co_return;
    }
    gameData = std::move(*read.gameData);
    if (read.completed) {
        engine::Log::info(
            "The campaign save was completed with levels, robots or bikes added since it was written");
        co_await UpdateSave();
        co_return;
    }
    co_await engine::nextFrame();
}

engine::Routine GameDataHandler::UpdateSave() {
    engine::PlayerPrefs::setString(kSaveKey, engine::Json::write(gameData));
    engine::Log::info("Saved");
    engine::PlayerPrefs::save();
    co_await engine::nextFrame();
}

} // namespace game
