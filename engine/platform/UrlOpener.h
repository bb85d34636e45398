#pragma once
#include <string>

namespace engine {

/// Backend that hands a URL to whatever the platform opens URLs with (browser, store, mail client).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Opens the URL; answers whether it could be handed over.
    virtual bool open(const std::string& url) = 0;
};

} // namespace engine
