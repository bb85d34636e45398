/*
 * Watches the countdown of one timed mission and, once it is up, shows a message and fails the
 * mission, at most once per run.
 */
#include "game/missions/MissionTimeLimit.h"

#include "game/gameplay/TimeScript.h"
#include "game/missions/SemiMission.h"
#include "game/ui_framework/ZunMessagingSystem.h"

namespace game {

void MissionTimeLimit::update() {
    if (!mission || !mission->isActive || !mission->hasTimeLimit) return;
    const auto* clock = TimeScript::instance();
    if (!clock || !clock->timeUp() || failedRun_ == mission->runs()) return;
    // Stored before Fail(): the run number rises only when StartMission runs again, so later
    // frames of the same run stop at the check above.
    failedRun_ = mission->runs();
    if (auto* messages = ZunMessagingSystem::Instance())
        messages->showPanelWithFallBack("OnScreenMessageMid", nullptr, "Time Is Up!", std::nullopt, 2);
    mission->Fail();
}

} // namespace game
