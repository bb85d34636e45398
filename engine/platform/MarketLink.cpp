/*
 * Turns a market link into the store's web address by swapping a known prefix for its web
 * counterpart and carrying the value over. webPageFor drives this: a small table picks the form,
 * then an identifier is checked and copied verbatim, while search text is percent-encoded. Nothing
 * is kept between calls, so they can come in any order.
 */
#include "engine/platform/MarketLink.h"

#include <cctype>

namespace engine {

namespace {

constexpr std::string_view kScheme = "market://";
constexpr std::string_view kStoreWeb = "https://play.google.com/store/";

bool startsWith(std::string_view s, std::string_view prefix) {
    // substr clamps the length, so a text shorter than the prefix just compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

std::string percentEncoded(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be invalid for isalnum and would index hex
    // out of range. A space (0x20) becomes %20.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

bool MarketLink::isMarketLink(std::string_view url) {
    return startsWith(url, "market:");
}

bool MarketLink::isValidIdentifier(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    for (unsigned char c : id)
        if (!(std::isalnum(c) || c == '.' || c == '_')) return false;
    return true;
}

std::optional<std::string> MarketLink::webPageFor(std::string_view url) {
    if (!startsWith(url, kScheme)) return std::nullopt;
    const std::string_view rest = url.substr(kScheme.size());
    struct Form {
        std::string_view prefix; // after the scheme, up to the value
        std::string_view page;   // the web page, up to the value
        bool identifier;         // the value must be an identifier (else it is free text)
    };
    static constexpr Form forms[] = {
        {"details?id=", "apps/details?id=", true},
        {"dev?id=", "apps/dev?id=", true},
        {"search?q=", "search?q=", false},
    };
    for (const Form& f : forms) {
        if (!startsWith(rest, f.prefix)) continue;
        const std::string_view value = rest.substr(f.prefix.size());
        if (f.identifier) {
            // An extra parameter fails the whole link: in "details?id=a.b&x=1" the '&' is refused,
            // and nothing is cut off to rescue it.
            if (!isValidIdentifier(value)) return std::nullopt;
            return std::string(kStoreWeb) + std::string(f.page) + std::string(value);
        }
        if (value.empty()) return std::nullopt;
        return std::string(kStoreWeb) + std::string(f.page) + percentEncoded(value);
    }
    return std::nullopt;
}

} // namespace engine
