#pragma once
#include "engine/core/World.h"

namespace engine {

/// Drives the platform services from the frame loop: moves web requests on at the start of every frame
/// (so a routine waiting for one resumes in the frame it completed) and aborts the ones still running
/// when the world is torn down; tries unsaved changes again after their back-off, when the game is
/// paused (time scale 0) and when the world is torn down. The app and the test world install one on
/// every world they start.
class PlatformFrameSystem : public WorldSystem {
public:
    /// Moves every running web request on without waiting.
    void poll() override;
    /// Aborts every web request still running and tries the unsaved changes one last time.
    void shutdown() override;

private:
    bool wasStopped_ = false; // the time scale was 0 at the last poll
};

} // namespace engine
