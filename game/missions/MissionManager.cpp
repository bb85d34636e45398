/*
 * Draws one mission at a time from two alternating lists and passes it a completion callback. On
 * completion the manager returns to idle before it runs the kept callback or, with none, ends the
 * chain through the mission manager above it. Failure returns to idle silently.
 */
#include "game/missions/MissionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/missions/MegaMissionManager.h"
#include "game/missions/SemiMission.h"

namespace game {

// These texts are also the keys by which managers are looked up by kind, so callers must use the
// same spelling.
std::string missionNameText(MissionName name) {
    switch (name) {
    case MissionName::Enemies:
        return "Enemies";
    case MissionName::Chase:
        return "Chase";
    case MissionName::MissionReach:
        return "MissionReach";
    case MissionName::MissionCapture:
        return "MissionCapture";
    }
    return "Enemies";
}

void MissionManager::start() {
    totalSubMissions = static_cast<int>(semiMission.size());
}

void MissionManager::StartMissionCaller(std::function<void()> act) {
    if (currentMission || isActive) return;
    StartRandomMission();
    currentAction_ = std::move(act);
}

void MissionManager::StartRandomMission() {
    if (currentMission || isActive) {
        engine::Log::info("already mission active" +
                          (currentMission ? currentMission->missionType : std::string()));
        return;
    }
    // Starting from -1 the first list is used and the value becomes 0; the next call takes the
    // second list and sets 1, and the one after takes the first again.
    const bool port = startingMission == 0;
    startingMission = port ? 1 : 0;
    const auto& list = port ? portMission : semiMission;
    const int i = UniqueRandomInt(0, static_cast<int>(list.size()));
    // An empty list draws -1. The turn has already passed on, so the next call tries the other
    // list.
    if (i < 0 || !list[static_cast<std::size_t>(i)]) {
        engine::Log::error(std::string("MissionManager: no mission in the ") + (port ? "second" : "first") +
                           " list of \"" + missionNameText(missionName) + "\"; nothing started");
        return;
    }
    // Set before the mission starts, because a completion that finds the manager inactive is
    // ignored.
    isActive = true;
    currentMission = list[static_cast<std::size_t>(i)];
    engine::Ref<MissionManager> self(this);
    currentMission->StartMission(
        [self] {
            if (self) self->CompleteMissionCaller();
        },
        missionNameText(missionName));
}

void MissionManager::CompleteMissionCaller() {
    OnMissionComplete();
}

void MissionManager::OnMissionComplete() {
    if (!isActive) {
        engine::Log::info("No is active");
        return;
    }
    // Idle again before the callback runs, since a start request made from it would otherwise be
    // turned away.
    currentMission = nullptr;
    isActive = false;
    if (currentAction_) {
        // a copy: the callback may start the next mission and replace the kept one
        auto act = currentAction_;
        act();
    } else if (auto* mega = MegaMissionManager::megaMission()) {
        mega->EndMission();
    }
}

// Once this has run, a late completion from the abandoned mission finds the manager inactive and
// only logs.
void MissionManager::OnMissionFail() {
    currentAction_ = nullptr;
    currentMission = nullptr;
    isActive = false;
}

int MissionManager::indexToReturn(const SemiMission* ms) const {
    for (std::size_t i = 0; i < semiMission.size(); ++i)
        if (semiMission[i].get() == ms) return static_cast<int>(i);
    return -1;
}

// Both lists share the remembered slot, so slot 2 of one list also rules out slot 2 of the other
// on the next draw, unless the range has a single slot.
int MissionManager::UniqueRandomInt(int min, int max) {
    if (max <= min) return -1;
    int i = min;
    if (max - min > 1) {
        // uniform over the slots other than the previous one: draw from one slot fewer and step over it
        const bool previousInRange = previousCity >= min && previousCity < max;
        i = engine::Random::range(min, previousInRange ? max - 1 : max);
        // With range 0 to 4 and previous slot 2, the draw gives 0, 1 or 2; 0 and 1 stay, and 2
        // becomes 3.
        if (previousInRange && i >= previousCity) ++i;
    }
    previousCity = i;
    return i;
}

int MissionManager::UniqueRandomIntPort(int min, int max) {
    return UniqueRandomInt(min, max);
}

} // namespace game
