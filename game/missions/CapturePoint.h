#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SemiMission;

/// The point a capture mission holds: while its mission runs, a player inside `radius` fills the hold
/// time, shown on the right edge; once `holdSeconds` are held the mission is complete. A restart of the
/// mission starts the hold again. Its first child (the zone drawn on the ground) shows only while the
/// mission runs.
class CapturePoint : public engine::Behaviour {
public:
    engine::Ref<SemiMission> mission; ///< the capture mission this point belongs to
    float radius = 12;                ///< metres around the point that count as holding it
    float holdSeconds = 20;           ///< seconds to hold it

    /// Seconds held in the current run.
    float held() const { return held_; }

protected:
    void update() override;

private:
    float held_ = 0;
    int run_ = -1;
    bool shown_ = false;
};

} // namespace game
