#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace kits::shooter {

/// One place the character can carry items in (the right hand, the back), with the items put there.
struct EquipArea {
    std::vector<int> items; ///< indexes into the item list, in the order they were equipped
    int current = -1;       ///< the area's current item (an index into `items`), -1 for none
};

/// The character's items and where they are carried.
class ItemManager : public engine::Behaviour {
public:
    /// Every item the character has (weapons and other objects).
    std::vector<engine::Ref<engine::GameObject>> items;
    /// The equip areas; area 0 is the hand.
    std::vector<EquipArea> areas = std::vector<EquipArea>(2);

    /// Puts item `itemIndex` into `area` (once); false when either index is out of range.
    bool equipItemToArea(int itemIndex, int area);
    /// Makes the area's item at `slot` its current one and shows only that item; false when out of range.
    bool setCurrentItem(int area, int slot);
    /// The area's current item, or null.
    engine::GameObject* currentItem(int area) const;
};

} // namespace kits::shooter
