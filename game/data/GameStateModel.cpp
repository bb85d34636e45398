/*
 * Keeps the state table together with its "isBought" table, looked up at each assignment.
 */
#include "game/data/GameStateModel.h"

#include "game/data/HashTableDB.h"

namespace game {

void GameStateModel::setGameStateTable(std::shared_ptr<kits::plist::Table> table) {
    gameStateTable_ = std::move(table);
    boughtItemKeys = HashTableDB::getTable(gameStateTable_, "isBought");
}

} // namespace game
