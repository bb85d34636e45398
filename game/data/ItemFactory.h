#pragma once
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace game {

/// The current coin balance, for the catalogue's queries (0 before the game state is loaded).
std::int32_t currentCoinsForCatalogue();

/// The registry shared by the car and robot factories: controllers by catalogue key in ascending text
/// order (character by character, so an index of 10 sorts between 1 and 2).
template <class Controller> class ItemFactory {
public:
    /// Controllers by key, in key order.
    using ControllerMap = std::map<std::string, std::unique_ptr<Controller>, std::less<>>;

    /// Starts with an empty registry.
    void Init() { allCarModelControllers.clear(); }
    /// Registers a controller under `key`; a key already present is an error line and is not replaced.
    bool addCarModelController(const std::string& key, std::unique_ptr<Controller> controller) {
        if (!controller) {
            return false;
        }
        if (allCarModelControllers.contains(key)) {
            engine::Log::error("Catalogue key \"" + key +
                               "\" is already registered; the later entry is skipped");
            return false;
        }
        allCarModelControllers.emplace(key, std::move(controller));
        return true;
    }
    /// The controller registered under `key`, or none.
    Controller* getCarModelControllerForKey(std::string_view key) const {
        auto it = allCarModelControllers.find(key);
        return it == allCarModelControllers.end() ? nullptr : it->second.get();
    }
    /// Whether the item under `key` is owned; false for a key that is not registered.
    bool getIfCarIsBought(std::string_view key) const {
        auto* controller = getCarModelControllerForKey(key);
        return controller && controller->getIfBought();
    }
    /// The controller at position `index` (from 0) in key order, or none out of range.
    Controller* getCarModelByIndex(int index) const {
        if (index < 0) {
            return nullptr;
        }
        for (const auto& [key, controller] : allCarModelControllers) {
            if (index-- == 0) {
                return controller.get();
            }
        }
        return nullptr;
    }
    /// The integer after the first "_" of `key` (no catalogue look-up); -1, with an error line, when
    /// there is none.
    static std::int32_t getIndex(std::string_view key) {
        auto underscore = key.find('_');
        std::int32_t index = -1;
        if (underscore != std::string_view::npos) {
            std::string_view digits = key.substr(underscore + 1);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
                return index;
            }
        }
        engine::Log::error("Catalogue key \"" + std::string(key) + "\" has no index after its \"_\"");
        return -1;
    }
    /// How many items are registered.
    std::size_t count() const { return allCarModelControllers.size(); }
    /// Controllers by key, in key order.
    const ControllerMap& controllers() const { return allCarModelControllers; }

protected:
    /// The first item in key order that is not owned and costs at most the coins (read anew per item).
    const typename ControllerMap::value_type* firstAffordable() const {
        for (const auto& entry : allCarModelControllers) {
            if (currentCoinsForCatalogue() < entry.second->getPrice() || entry.second->getIfBought()) {
                continue;
            }
            return &entry;
        }
        return nullptr;
    }
    /// The first item in key order that is not owned and costs at least the coins.
    Controller* firstLocked() const {
        for (const auto& [key, controller] : allCarModelControllers) {
            if (controller->getIfBought()) {
                continue;
            }
            if (controller->getPrice() >= currentCoinsForCatalogue()) {
                return controller.get();
            }
        }
        return nullptr;
    }

    /// Controllers by key, in key order.
    ControllerMap allCarModelControllers;
};

} // namespace game
