#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Store links of the form `market://details?id=PACKAGE`, `market://dev?id=DEVELOPER` and
/// `market://search?q=TEXT`, which a phone hands to its app store. A desktop has no store app, so the
/// desktop URL opener shows the store's web page for them instead.
class MarketLink {
public:
    /// Whether the text is a `market:` link (of any form).
    static bool isMarketLink(std::string_view url);
    /// Whether the text is fit to be a package or developer identifier: letters, digits, '.', '_', and
    /// nothing else (so it cannot add parameters or paths to a link built from it).
    static bool isValidIdentifier(std::string_view id);
    /// The store's web page for a market link, or none when the link is not one of the three forms or its
    /// identifier is not valid. The search text is percent-encoded.
    static std::optional<std::string> webPageFor(std::string_view marketUrl);
};

} // namespace engine
