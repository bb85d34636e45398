#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/LevelModelController.h"

namespace game {

/// Every level of the catalogue by level key, in ascending text order of the keys.
class LevelFactory {
public:
    /// Controllers by level key, in key order.
    using ControllerMap = std::map<std::string, std::unique_ptr<LevelModelController>, std::less<>>;

    /// Starts with an empty registry.
    void Init() { allLevelModelControllers.clear(); }
    /// Registers a controller under `key`; a key already present is an error line and is not replaced.
    bool addLevelModelController(const std::string& key, std::unique_ptr<LevelModelController> controller);
    /// The controller under `key`, or none.
    LevelModelController* getLevelModelControllerForKey(std::string_view key) const;
    /// Reports the unlock, then unlocks the level (which saves). An unregistered key is an error line
    /// and unlocks nothing.
    void unlockThisLevel(const std::string& lvlKey);
    /// The name of the first locked level in key order that the coins pay for, or none.
    std::optional<std::string> isThereALevelThatCanBeBought() const;
    /// How many levels are registered.
    std::size_t count() const { return allLevelModelControllers.size(); }
    /// Controllers by level key, in key order.
    const ControllerMap& controllers() const { return allLevelModelControllers; }

private:
    ControllerMap allLevelModelControllers;
};

} // namespace game
