#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/GameStateModel.h"
#include "kits/plist/Table.h"

namespace game {

/// The one way the garage reads and changes the player's progress: coins, fuel, equipped car and
/// robot, bought items and unlocked levels. It works on the shared state table in place and writes
/// the whole table to the state file after every change.
class GameStateController {
public:
    /// Starts with an empty model (no table until the start-up load assigns one).
    void Init();
    /// Takes the parsed state table; called once by the start-up load.
    void assignStateModel(std::shared_ptr<kits::plist::Table> inputHash);
    /// The state table in use, or null before assignment.
    const std::shared_ptr<kits::plist::Table>& stateTable() const;

    /// The coins owned ("money"); 0 when the table holds none.
    std::int32_t getCurrentCoins() const;
    /// Plays the cash sound, adds `addition` (may be negative) to the coins, saves, refreshes the HUD.
    void addToCoins(std::int32_t addition);
    /// The nitro fuel owned ("fuel"); 0 when the table holds none.
    std::int32_t getCurrentNitro() const;
    /// Adds to the fuel, saves, refreshes the HUD.
    void addToNitro(std::int32_t nitroToAdd);
    /// The stored "selectedLevel", or none.
    std::optional<std::string> getCurrentlySelectedLevel() const;

    /// Stores "vehicle_" + `carKey` as the equipped car and saves.
    void setEquippedCar(std::string_view carKey);
    /// The equipped car's key, or with `indexOnly` the part after its first "_"; none when not stored.
    std::optional<std::string> getEquippedCarKey(bool indexOnly) const;
    /// Stores "robot_" + `carKey` as the equipped robot and saves.
    void setEquippedRobot(std::string_view carKey);
    /// The equipped robot's key, or with `indexOnly` the part after its first "_"; none when not stored.
    std::optional<std::string> getEquippedRobotKey(bool indexOnly) const;

    /// Whether the car or robot with this catalogue key has been bought.
    bool isItemBought(std::string_view key) const;
    /// Records the purchase of an item (once) and saves in any case.
    void buyThisItem(const std::string& key);
    /// Marks a level unlocked ("true") and saves.
    void unlockThisLevel(const std::string& levelKey);
    /// Writes the whole state table to the state file through the data handler.
    void saveGameState();

    /// What a coin or fuel change calls to refresh the HUD; the persistent UI host installs it while
    /// it exists, so without one nothing is refreshed. Kept per world.
    static void setHudRefresher(std::function<void()> refresher);

private:
    std::int32_t readNumber(std::string_view key) const;
    void addToNumber(std::string_view key, std::int32_t addition);
    void setEquipped(std::string_view key, std::string_view prefix, std::string_view index);
    std::optional<std::string> getEquipped(std::string_view key, bool indexOnly) const;
    static void refreshHud();

    std::unique_ptr<GameStateModel> stateModel;
};

} // namespace game
