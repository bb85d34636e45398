#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SemiMission;

/// Fails a timed mission whose countdown has run out: the mission clears its opponents and starts again.
class MissionTimeLimit : public engine::Behaviour {
public:
    engine::Ref<SemiMission> mission; ///< the timed mission

protected:
    void update() override;

private:
    int failedRun_ = -1;
};

} // namespace game
