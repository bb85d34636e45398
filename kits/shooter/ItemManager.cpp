/*
 * Keeps, for each equip area, a list of indexes into one shared item list and switches which of an
 * area's items is active. An item is first put into an area and then chosen by its slot there, not
 * by its item index. Equipping alone changes neither the current slot nor what is shown.
 */
#include "kits/shooter/ItemManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace kits::shooter {

bool ItemManager::equipItemToArea(int itemIndex, int area) {
    if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size())) return false;
    if (area < 0 || area >= static_cast<int>(areas.size())) return false;
    auto& list = areas[static_cast<std::size_t>(area)].items;
    if (std::find(list.begin(), list.end(), itemIndex) == list.end()) list.push_back(itemIndex);
    return true;
}

bool ItemManager::setCurrentItem(int area, int slot) {
    if (area < 0 || area >= static_cast<int>(areas.size())) return false;
    EquipArea& a = areas[static_cast<std::size_t>(area)];
    if (slot < 0 || slot >= static_cast<int>(a.items.size())) return false;
    a.current = slot;
    // Only this area's items are switched; null entries are skipped.
    for (int k = 0; k < static_cast<int>(a.items.size()); ++k)
        if (auto* item = items[static_cast<std::size_t>(a.items[static_cast<std::size_t>(k)])].get())
            item->setActive(k == slot);
    return true;
}

engine::GameObject* ItemManager::currentItem(int area) const {
    if (area < 0 || area >= static_cast<int>(areas.size())) return nullptr;
    const EquipArea& a = areas[static_cast<std::size_t>(area)];
    if (a.current < 0 || a.current >= static_cast<int>(a.items.size())) return nullptr;
    // Indexes are range-checked only when equipped, so `items` must not shrink or be reordered
    // while an area lists them.
    return items[static_cast<std::size_t>(a.items[static_cast<std::size_t>(a.current)])].get();
}

} // namespace kits::shooter
