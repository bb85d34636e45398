#pragma once
#include "engine/platform/UrlOpener.h"

#include <string>

namespace engine {

/// URL backend of the Linux desktop: starts the desktop's opener program (`xdg-open`) with the URL as
/// its only argument. No shell is involved, so nothing in the URL is ever interpreted as a command.
/// Store links (`market://...`) become the store's web page first (see `MarketLink`).
class XdgUrlOpener : public UrlOpener {
public:
    /// An opener that starts `program` (looked up on PATH unless it contains a slash).
    explicit XdgUrlOpener(std::string program = "xdg-open");
    /// Starts the opener program with the URL; answers whether it could be started. Does not wait for it.
    bool open(const std::string& url) override;
    /// The program started for each URL.
    const std::string& program() const { return program_; }

private:
    std::string program_;
};

} // namespace engine
