#include "engine/platform/PlatformFrameSystem.h"

#include "engine/core/Time.h"
#include "engine/platform/PendingSaves.h"
#include "engine/platform/WebRequest.h"

namespace engine {

void PlatformFrameSystem::poll() {
    WebRequest::pollAll();
    if (!PendingSaves::any()) {
        wasStopped_ = Time::timeScale() == 0;
        return;
    }
    // A game that has just been paused is a good moment to try an unsaved change again.
    const bool stopped = Time::timeScale() == 0;
    if (stopped && !wasStopped_) {
        PendingSaves::retryAll();
    } else {
        PendingSaves::poll(Time::realtimeSinceStartup());
    }
    wasStopped_ = stopped;
}

void PlatformFrameSystem::shutdown() {
    WebRequest::abortAll();
    PendingSaves::flushBeforeClose();
}

} // namespace engine
