#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"
#include "kits/plist/Table.h"

namespace game {

/// Owns the garage's two property-list files: the shipped catalogue "StaticData.plist" and the player's
/// state file "GameStateData.plist" (copied to the persistent folder on the first start, rewritten whole on
/// every change). Runs the start-up load that fills the game state and the catalogue factories.
///
/// Saving is crash-safe: the new file replaces the old one atomically, and the copy it replaces is kept
/// beside it as "GameStateData.plist.previous" (the two before that as ".previous.2" and ".previous.3"). A
/// state file that cannot be used at start-up is kept aside
/// ("GameStateData.plist.damaged-<time>", the newest five) and replaced by the previous copy, else the
/// shipped copy, and the player is told once.
class GlobalDataHandler : public Singleton<GlobalDataHandler> {
public:
    /// The end-of-load callback type.
    using MyDelegate = std::function<void()>;

    /// The state file's name.
    static constexpr const char* kGameStateFileName = "GameStateData.plist";
    /// The catalogue's name.
    static constexpr const char* kStaticDataFileName = "StaticData.plist";
    /// The largest state file or catalogue read: far beyond what a game writes (a few kilobytes), so a
    /// bigger file is refused as damaged instead of being held and rewritten on every change.
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    /// The parsed state file, shared with the game state, which changes it in place.
    std::shared_ptr<kits::plist::Table> gameStateTable = kits::plist::Table::create();
    /// False until the load reaches its final hold.
    bool isReady = false;
    /// Load progress: 0 at start, 0.75 once the state is handed over, 1 at the end.
    float loadingBarValue = 0.0f;
    /// Called once at the end of the load, when set.
    MyDelegate myDelegate;

    /// Writes `table` as the state file (atomically, keeping the copy it replaces); answers whether the
    /// new file is in place. A failure leaves the old file and is kept on the pending-save list, which
    /// writes the game state again until it lands.
    bool saveGameState(const kits::plist::Table& table);

    /// The whole start-up load; start it on any component and wait for it.
    engine::Routine initGlobalDataHandler();
    /// First start: copies the shipped state file to the persistent folder.
    engine::Routine copyGameStateFileToPersistentData();
    /// Reads the state file into `gameStateTable`.
    engine::Routine parseGameStateData();
    /// Reads the property list at `filePath` into `gameStateTable`, then waits one frame.
    engine::Routine readStateData(std::string filePath);
    /// Reads the shipped catalogue and builds the factories.
    engine::Routine parseStaticData();
    /// Reads the catalogue at `filePath` and builds the car, robot and level factories.
    engine::Routine readStaticData(std::string filePath);
    /// Builds the car models and controllers of the catalogue's "Cars" table.
    engine::Routine parseCarModels(std::shared_ptr<kits::plist::Table> table);
    /// Builds the robot models and controllers of the catalogue's "Robots" table.
    engine::Routine parseRobotModels(std::shared_ptr<kits::plist::Table> table);
    /// Builds the level models and controllers of the catalogue's "Levels" table.
    engine::Routine parseLevelModels(std::shared_ptr<kits::plist::Table> table);

    /// The live state file in the persistent folder.
    static std::string statePath();
    /// The copy of the state file that the last save replaced.
    static std::string previousStatePath();
    /// The copy of the state file `generation` saves back (1: the one the last save replaced).
    static std::string previousCopyPath(int generation);
    /// How many earlier copies of the state file are kept.
    static constexpr int kPreviousCopies = 3;
    /// The shipped state file in the read-only data folder.
    static std::string shippedStatePath();
    /// The shipped catalogue in the read-only data folder.
    static std::string staticDataPath();
    /// Why a state table cannot be played from (a missing table or value the game needs), or empty.
    static std::string stateProblem(const kits::plist::Table& table);

protected:
    void awake() override;
    void OnApplicationQuitCallback() override {}
    void OnEnableCallback() override {}

private:
    engine::Routine readPlist(std::string path, std::shared_ptr<kits::plist::Table> target);
    engine::Routine recoverGameState(std::string problem);
    bool writeStateFile(const kits::plist::Table& table, bool keepPrevious);
    bool writeNewState(const std::string& path, const std::string& text);
    std::string lastReadError_; // why the last readPlist failed; empty when it succeeded
};

} // namespace game
