/*
 * Appends each opened URL to a list and always reports success.
 */
#include "engine/platform/RecordingUrlOpener.h"

namespace engine {

bool RecordingUrlOpener::open(const std::string& url) {
    urls_.push_back(url);
    return true;
}

} // namespace engine
