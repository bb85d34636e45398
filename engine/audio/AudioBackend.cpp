#include "engine/audio/AudioBackend.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {
std::mutex backendMutex;
std::shared_ptr<AudioBackend>& installed() {
    static std::shared_ptr<AudioBackend> b = std::make_shared<NullAudioBackend>();
    return b;
}
} // namespace

void Audio::setBackend(std::shared_ptr<AudioBackend> backend) {
    std::lock_guard guard(backendMutex);
    installed() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

AudioBackend& Audio::backend() {
    std::lock_guard guard(backendMutex);
    return *installed();
}

std::uint32_t Audio::newChannel() {
    static std::atomic<std::uint32_t> next{1};
    return next++;
}

} // namespace engine
