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

/// What one change of the player's progress touched, as the game state reports it to its listeners.
struct ProgressChange {
    /// The part of the progress that changed.
    enum class What { Coins, Fuel, EquippedCar, EquippedRobot, Bought, Unlocked };
    What what = What::Coins; ///< what changed
    std::int32_t amount = 0; ///< for coins and fuel: the amount added (negative when spent)
    std::string key;         ///< for items and levels: the key bought, equipped or unlocked
};

/// The one way the garage reads and changes the player's progress: coins, fuel, equipped car and
/// robot, bought items and unlocked levels. It works on the shared state table in place and writes
/// the whole table to the state file after every change; the changes made while a `OneSave` is open
/// are written together, once, when it closes. It reports every change to its listeners (the cash
/// sound, the HUD) and plays or draws nothing itself.
class GameStateController {
public:
    /// Holds the saves of the changes made while it is open and writes the state file once when the
    /// outermost one closes: a purchase (the item and its price) is one save.
    class OneSave {
    public:
        /// Opens a save scope on `controller` (none: the scope does nothing).
        explicit OneSave(GameStateController* controller);
        /// Writes the state file if anything changed while the scope was open.
        ~OneSave();
        OneSave(const OneSave&) = delete;
        OneSave& operator=(const OneSave&) = delete;

    private:
        GameStateController* controller_;
    };

    /// Receives every change of the progress.
    using ChangeListener = std::function<void(const ProgressChange&)>;

    /// Starts with an empty model (no table until the start-up load assigns one).
    void Init();
    /// Takes the parsed state table; called once by the start-up load.
    void assignStateModel(std::shared_ptr<kits::plist::Table> inputHash);
    /// The state table in use, or null before assignment.
    const std::shared_ptr<kits::plist::Table>& stateTable() const;

    /// The coins owned ("money"); 0 when the table holds none.
    std::int32_t getCurrentCoins() const;
    /// Adds `addition` (may be negative) to the coins, saves, reports the change (the cash sound) and
    /// refreshes the HUD.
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
    /// Writes the whole state table to the state file through the data handler (held while a
    /// `OneSave` is open); answers whether the file on disk is up to date.
    bool saveGameState();

    /// Adds a listener for every change of the progress; answers its id for `removeChangeListener`.
    /// Kept per world.
    static int addChangeListener(ChangeListener listener);
    /// Removes a listener added before.
    static void removeChangeListener(int id);

    /// What a coin or fuel change calls to refresh the HUD; the persistent UI host installs it while
    /// it exists, so without one nothing is refreshed. Kept per world.
    static void setHudRefresher(std::function<void()> refresher);

private:
    std::int32_t readNumber(std::string_view key) const;
    void addToNumber(std::string_view key, std::int32_t addition);
    void setEquipped(std::string_view key, std::string_view prefix, std::string_view index);
    std::optional<std::string> getEquipped(std::string_view key, bool indexOnly) const;
    static void refreshHud();
    static void report(const ProgressChange& change);

    std::unique_ptr<GameStateModel> stateModel;
    int heldSaves_ = 0;       // open `OneSave` scopes
    bool saveWanted_ = false; // a change was made while saves were held
};

} // namespace game
