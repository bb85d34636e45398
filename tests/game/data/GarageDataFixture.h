#pragma once
// A headless garage start-up scene for the data tests: the global game manager and the data handler in
// a test world whose read-only folder holds the files a test ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"
#include "game/data/GlobalDataHandler.h"
#include "game/data/GlobalGameManager.h"
#include "kits/plist/Reader.h"
#include "kits/plist/Writer.h"

namespace garage_test {

inline std::filesystem::path shippedAssets() {
    return IP_ASSETS_DIR;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

/// The text of a property list holding `table`.
inline std::string plistText(const kits::plist::Table& table) {
    return kits::plist::Writer::write(table).text;
}

/// The table parsed from a file (fails the test when it does not parse).
inline std::shared_ptr<kits::plist::Table> readPlistFile(const std::filesystem::path& path) {
    auto result = kits::plist::Reader::read(readFile(path));
    EXPECT_TRUE(result.ok()) << path << ": " << result.error;
    return result.table ? result.table : kits::plist::Table::create();
}

/// The start-up scene of the garage, headless.
struct GarageWorld {
    engine::testing::TestWorld tw;
    game::GlobalGameManager* manager = nullptr;
    game::GlobalDataHandler* handler = nullptr;

    /// A world whose read-only folder holds copies of the shipped plists (unless `shipFiles` is false).
    explicit GarageWorld(bool shipFiles = true, engine::testing::TestWorldOptions options = {})
        : tw(options) {
        if (shipFiles) {
            for (const char* name : {"StaticData.plist", "GameStateData.plist"}) {
                std::filesystem::copy_file(shippedAssets() / name, tw.dataDir() / name,
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
        place();
    }

    void place() {
        manager = engine::GameObject::create("GlobalGameManager")->addComponent<game::GlobalGameManager>();
        handler = engine::GameObject::create("handler")->addComponent<game::GlobalDataHandler>();
    }

    /// Starts the load and runs frames until `isReady` (at most `maxFrames`).
    bool loadUntilReady(int maxFrames = 600) {
        handler->startRoutine(handler->initGlobalDataHandler());
        for (int i = 0; i < maxFrames && !handler->isReady; ++i) {
            tw.frames(1);
        }
        return handler->isReady;
    }

    /// The whole load, the 5-second hold included.
    bool load() {
        if (!loadUntilReady()) {
            return false;
        }
        tw.advance(5.1);
        return handler->loadingBarValue == 1.0f;
    }

    /// A new run on the same folders.
    void restart() {
        tw.restart();
        place();
    }

    std::filesystem::path statePath() const { return tw.persistentDir() / "GameStateData.plist"; }
    game::GameStateController& state() { return *manager->gameStateController; }
};

} // namespace garage_test
