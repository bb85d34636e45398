/*
 * Reads two store identifiers from a JSON file and turns them into links for the platform's store
 * app. loadShipped checks each identifier before keeping it, and the page methods only put a
 * prefix before it.
 */
#include "game/frontend/StoreLinks.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/MarketLink.h"

namespace game {

std::filesystem::path StoreLinks::pathIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "store" / "links.json";
}

StoreLinks StoreLinks::loadShipped() {
    StoreLinks links;
    const auto path = pathIn(engine::Application::dataPath());
    auto text = engine::Files::readText(path);
    if (!text) {
        // Nothing has been filled in yet, so both identifiers are empty and both page methods
        // answer empty strings.
        engine::Log::warning("StoreLinks: cannot read " + path.string() + "; the store buttons open nothing");
        return links;
    }
    auto json = engine::Json::parse(*text.value);
    if (!json || !json.value->is_object()) {
        engine::Log::warning("StoreLinks: " + path.string() +
                             " is not a JSON object; the store buttons open nothing");
        return links;
    }
    // Each field stands alone: a missing or non-string one gives an empty string without a
    // warning, an invalid one is logged as well, and the other field is still read.
    auto field = [&](const char* name) -> std::string {
        auto it = json.value->find(name);
        if (it == json.value->end() || !it->is_string()) return {};
        std::string id = it->get<std::string>();
        if (!engine::MarketLink::isValidIdentifier(id)) {
            engine::Log::warning(std::string("StoreLinks: ") + name + " \"" + id +
                                 "\" is not an identifier; ignored");
            return {};
        }
        return id;
    };
    links.packageIdentifier = field("packageIdentifier");
    links.developerId = field("developerId");
    return links;
}

// Answers an empty string rather than a bare prefix, so that callers can test for a missing link.
std::string StoreLinks::gamePage() const {
    return packageIdentifier.empty() ? std::string() : "market://details?id=" + packageIdentifier;
}

std::string StoreLinks::developerPage() const {
    return developerId.empty() ? std::string() : "market://dev?id=" + developerId;
}

} // namespace game
