#pragma once
#include "engine/core/World.h"

namespace engine {

/// Drives the platform services from the frame loop: moves web requests on at the start of every frame
/// (so a routine waiting for one resumes in the frame it completed) and aborts the ones still running
/// when the world is torn down. The app and the test world install one on every world they start.
class PlatformFrameSystem : public WorldSystem {
public:
    /// Moves every running web request on without waiting.
    void poll() override;
    /// Aborts every web request still running.
    void shutdown() override;
};

} // namespace engine
