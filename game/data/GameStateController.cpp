/*
 * Reads and changes the player's progress directly in a shared state table. A change edits the
 * table, asks `saveGameState` to write it, then reports to the listeners; coins and fuel also
 * refresh the HUD. `assignStateModel` has to supply the table first, as until then there is
 * nothing to edit or save. An open `OneSave` delays the file write but not the reports. Listeners
 * and the HUD refresher are kept per world, outside the controller.
 */
#include "game/data/GameStateController.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/ClassWide.h"
#include "game/data/GlobalDataHandler.h"
#include "game/data/HashTableDB.h"

namespace game {

using kits::plist::Table;

namespace {

engine::ClassWide<std::function<void()>>& hudRefresher() {
    static engine::ClassWide<std::function<void()>> value;
    return value;
}

// Ids count up from 1 and are not reused, so an old id cannot remove a later listener.
struct ChangeListeners {
    int nextId = 1;
    std::vector<std::pair<int, GameStateController::ChangeListener>> listeners;
};

engine::ClassWide<ChangeListeners>& changeListeners() {
    static engine::ClassWide<ChangeListeners> value;
    return value;
}

} // namespace

// Replaces a model already held, table included, so references taken earlier from `stateTable` no
// longer hold.
void GameStateController::Init() {
    stateModel = std::make_unique<GameStateModel>();
}

void GameStateController::assignStateModel(std::shared_ptr<Table> inputHash) {
    if (!stateModel) {
        Init();
    }
    stateModel->setGameStateTable(std::move(inputHash));
}

const std::shared_ptr<Table>& GameStateController::stateTable() const {
    // The method answers a reference, so the case without a model needs a null pointer that
    // outlives the call.
    static const std::shared_ptr<Table> none;
    return stateModel ? stateModel->gameStateTable() : none;
}

std::int32_t GameStateController::readNumber(std::string_view key) const {
    auto value = HashTableDB::getValueForKey(stateTable(), key);
    return value ? value->asInteger().value_or(0) : 0;
}

// There is no floor at zero: 50 with an addition of -80 stores -30, so a caller that must not
// overspend checks the balance first.
void GameStateController::addToNumber(std::string_view key, std::int32_t addition) {
    const auto& table = stateTable();
    if (!table) {
        return;
    }
    // A sum beyond 32 bits stays at the nearest limit instead of wrapping round to the other sign.
    std::int64_t sum = std::int64_t{readNumber(key)} + addition;
    // For example, 2147483600 plus 100 is stored as 2147483647. The sum is made in 64 bits because
    // a 32-bit one would overflow before it could be clamped.
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    table->set(std::string(key), static_cast<std::int32_t>(sum));
}

std::int32_t GameStateController::getCurrentCoins() const {
    return readNumber("money");
}

// The table changes before the listeners and the HUD run, so both can read the new total.
void GameStateController::addToCoins(std::int32_t addition) {
    addToNumber("money", addition);
    saveGameState();
    report({ProgressChange::What::Coins, addition, {}});
    refreshHud();
}

std::int32_t GameStateController::getCurrentNitro() const {
    return readNumber("fuel");
}

void GameStateController::addToNitro(std::int32_t nitroToAdd) {
    addToNumber("fuel", nitroToAdd);
    saveGameState();
    report({ProgressChange::What::Fuel, nitroToAdd, {}});
    refreshHud();
}

std::optional<std::string> GameStateController::getCurrentlySelectedLevel() const {
    return HashTableDB::getText(stateTable(), "selectedLevel");
}

void GameStateController::setEquipped(std::string_view key, std::string_view prefix, std::string_view index) {
    if (const auto& table = stateTable()) {
        table->set(std::string(key), std::string(prefix) + std::string(index));
        saveGameState();
    }
}

// With `indexOnly`, "vehicle_3" gives "3" and "robot_big_2" gives "big_2". A stored text without
// an underscore gives an empty text, not none.
std::optional<std::string> GameStateController::getEquipped(std::string_view key, bool indexOnly) const {
    auto stored = HashTableDB::getText(stateTable(), key);
    if (!stored || !indexOnly) {
        return stored;
    }
    auto underscore = stored->find('_');
    return underscore == std::string::npos ? std::string() : stored->substr(underscore + 1);
}

// Takes the key without its prefix, as `getEquippedCarKey(true)` answers it; a full key would gain
// a second "vehicle_".
void GameStateController::setEquippedCar(std::string_view carKey) {
    setEquipped("equippedCar", "vehicle_", carKey);
    report({ProgressChange::What::EquippedCar, 0, "vehicle_" + std::string(carKey)});
}

std::optional<std::string> GameStateController::getEquippedCarKey(bool indexOnly) const {
    return getEquipped("equippedCar", indexOnly);
}

void GameStateController::setEquippedRobot(std::string_view carKey) {
    setEquipped("equippedRobot", "robot_", carKey);
    report({ProgressChange::What::EquippedRobot, 0, "robot_" + std::string(carKey)});
}

std::optional<std::string> GameStateController::getEquippedRobotKey(bool indexOnly) const {
    return getEquipped("equippedRobot", indexOnly);
}

bool GameStateController::isItemBought(std::string_view key) const {
    return stateModel && stateModel->boughtItemKeys && stateModel->boughtItemKeys->contains(key);
}

void GameStateController::buyThisItem(const std::string& key) {
    const auto& table = stateTable();
    if (!table) {
        return;
    }
    if (!stateModel->boughtItemKeys) {
        // The start-up load makes sure the table exists; this only guards a hand-made state.
        stateModel->boughtItemKeys = Table::create();
        // The save writes the state table, so a bought-items table held by the model alone would
        // not reach the file.
        table->set("isBought", stateModel->boughtItemKeys);
    }
    if (!stateModel->boughtItemKeys->contains(key)) {
        stateModel->boughtItemKeys->set(key, key);
    }
    saveGameState();
    report({ProgressChange::What::Bought, 0, key});
}

void GameStateController::unlockThisLevel(const std::string& levelKey) {
    const auto& table = stateTable();
    if (!table) {
        return;
    }
    // Looked up at each call, unlike the bought items, whose table the model keeps at hand.
    auto unlocked = table->getTable("unlockedLevels");
    if (!unlocked) {
        unlocked = Table::create();
        table->set("unlockedLevels", unlocked);
    }
    unlocked->set(levelKey, "true");
    saveGameState();
    report({ProgressChange::What::Unlocked, 0, levelKey});
}

bool GameStateController::saveGameState() {
    // Answers false while held, as nothing is written yet; the outermost `OneSave` asks again when
    // it closes.
    if (heldSaves_ > 0) {
        saveWanted_ = true;
        return false;
    }
    auto* handler = GlobalDataHandler::Instance();
    return handler && stateTable() && handler->saveGameState(*stateTable());
}

// Keeps a plain pointer, so the controller must outlive the scope.
GameStateController::OneSave::OneSave(GameStateController* controller) : controller_(controller) {
    if (controller_) {
        ++controller_->heldSaves_;
    }
}

GameStateController::OneSave::~OneSave() {
    // The count drops first, or `saveGameState` would hold the save again. Two nested scopes count
    // 2, 1, 0 and write at 0.
    if (controller_ && --controller_->heldSaves_ == 0 && controller_->saveWanted_) {
        // Cleared so that a later scope without changes writes nothing.
        controller_->saveWanted_ = false;
        controller_->saveGameState();
    }
}

int GameStateController::addChangeListener(ChangeListener listener) {
    auto& list = *changeListeners();
    const int id = list.nextId++;
    list.listeners.emplace_back(id, std::move(listener));
    return id;
}

void GameStateController::removeChangeListener(int id) {
    auto& listeners = changeListeners()->listeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void GameStateController::report(const ProgressChange& change) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = changeListeners()->listeners;
    // A listener removed during this round is still called in it; one added waits for the next
    // change.
    for (const auto& [id, listener] : listeners) {
        // Calling an empty `std::function` would throw.
        if (listener) {
            listener(change);
        }
    }
}

void GameStateController::setHudRefresher(std::function<void()> refresher) {
    *hudRefresher() = std::move(refresher);
}

void GameStateController::refreshHud() {
    if (auto& refresh = *hudRefresher()) {
        refresh();
    }
}

} // namespace game
