#pragma once
#include <filesystem>
#include <string>

namespace game {

/// Where the menus' store buttons lead: the game's package identifier and the developer's identifier on
/// the app store, kept in one shipped settings file ("store/links.json" of the data folder).
struct StoreLinks {
    /// The game's package identifier on the store.
    std::string packageIdentifier;
    /// The developer's identifier on the store.
    std::string developerId;

    /// The settings file inside a data folder.
    static std::filesystem::path pathIn(const std::filesystem::path& dataFolder);
    /// The shipped settings; a missing or unreadable file, or an identifier that is not one, leaves that
    /// link empty with a warning.
    static StoreLinks loadShipped();
    /// "market://details?id=<packageIdentifier>", or empty when there is no identifier.
    std::string gamePage() const;
    /// "market://dev?id=<developerId>", or empty when there is no identifier.
    std::string developerPage() const;
};

} // namespace game
