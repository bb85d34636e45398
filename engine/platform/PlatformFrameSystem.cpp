/*
 * Forwards the frame loop's poll and shutdown to the shared web request pump.
 */
#include "engine/platform/PlatformFrameSystem.h"

#include "engine/platform/WebRequest.h"

namespace engine {

void PlatformFrameSystem::poll() {
    WebRequest::pollAll();
}

void PlatformFrameSystem::shutdown() {
    WebRequest::abortAll();
}

} // namespace engine
