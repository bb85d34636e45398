#pragma once
#include <memory>

#include "kits/plist/Table.h"

namespace game {

/// The player's garage progress as the state table holds it; no value is copied out of the table.
class GameStateModel {
public:
    /// The state table (the same object the data handler owns), or null before assignment.
    const std::shared_ptr<kits::plist::Table>& gameStateTable() const { return gameStateTable_; }
    /// Takes `table` as the state table and looks up its "isBought" table once.
    void setGameStateTable(std::shared_ptr<kits::plist::Table> table);
    /// The state table's "isBought" table, or null when the state has none.
    std::shared_ptr<kits::plist::Table> boughtItemKeys;

private:
    std::shared_ptr<kits::plist::Table> gameStateTable_;
};

} // namespace game
