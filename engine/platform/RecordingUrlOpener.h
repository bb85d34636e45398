#pragma once
#include "engine/platform/UrlOpener.h"

#include <string>
#include <vector>

namespace engine {

/// URL backend for tests and headless runs: remembers every URL instead of opening it.
class RecordingUrlOpener : public UrlOpener {
public:
    /// Records the URL; answers true.
    bool open(const std::string& url) override;
    /// Every URL opened so far, in order.
    const std::vector<std::string>& urls() const { return urls_; }
    /// Forgets the URLs recorded so far.
    void clear() { urls_.clear(); }

private:
    std::vector<std::string> urls_;
};

} // namespace engine
