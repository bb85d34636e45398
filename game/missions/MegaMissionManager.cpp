/*
 * Routes mission requests to the manager of the wanted kind, or to the first manager for the
 * chained mission, and hands over a callback that leads back to EndMission. The chained mission's
 * state is kept here, while the queries read the managers' own active flags. One instance is
 * shared class-wide.
 */
#include "game/missions/MegaMissionManager.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ai/EnemyContainer.h"
#include "game/missions/MissionManager.h"
#include "game/missions/SemiMission.h"
#include "kits/vehicles/AiCarDriver.h"

namespace game {

// Looks the instance up on demand and remembers it, so callers need not wait for its first frame.
MegaMissionManager* MegaMissionManager::megaMission() {
    auto& r = engine::classWideInstance<MegaMissionManager>();
    if (!r) r = engine::findObjectOfType<MegaMissionManager>();
    return r.get();
}

void MegaMissionManager::start() {
    auto& r = engine::classWideInstance<MegaMissionManager>();
    if (!r) r = this;
}

// Only the registered instance clears the slot; destroying a spare one leaves the registration
// alone.
void MegaMissionManager::onDestroy() {
    auto& r = engine::classWideInstance<MegaMissionManager>();
    if (r.get() == this) r = nullptr;
}

void MegaMissionManager::StartMission(std::function<void()> act, std::optional<std::string> missionType) {
    engine::Ref<MegaMissionManager> self(this);
    // Holds a reference that is checked on use, so a completion arriving after this object is
    // destroyed does nothing.
    auto end = [self] {
        if (self) self->EndMission();
    };
    if (missionType) {
        const int i = missonManager(*missionType);
        if (i < static_cast<int>(missions.size()) && missions[static_cast<std::size_t>(i)])
            missions[static_cast<std::size_t>(i)]->StartMissionCaller(end);
        else
            engine::Log::error("MegaMissionManager: no mission manager for \"" + *missionType + "\"");
    } else if (missions.empty() || hasMission || !missions.front()) {
        engine::Log::info("Already has a  mission");
    } else {
        missions.front()->StartMissionCaller(end);
        hasMission = true;
        currentMission = missions.front();
        action_ = std::move(act);
        ClearPrevious();
    }
    // Reached on every path, so a refused request moves the time stamp too.
    missionStartedTimeStamp = engine::Time::realtimeSinceStartup();
}

int MegaMissionManager::missonManager(const std::string& str) const {
    for (std::size_t i = 0; i < missions.size(); ++i)
        if (missions[i] && missionNameText(missions[i]->missionName) == str) return static_cast<int>(i);
    return 0;
}

void MegaMissionManager::ClearPrevious() {
    auto* container = EnemyContainer::enemyContainer();
    if (!container) return;
    for (const auto& leftover : container->garbageCollector)
        if (leftover && !leftover->getComponent<kits::vehicles::AiCarDriver>())
            engine::destroy(leftover.get());
    // AI cars leave the list as well, though they were not destroyed, so a later clean-up does not
    // meet them again.
    container->garbageCollector.clear();
}

void MegaMissionManager::EndMission() {
    // The callback may start the next chained mission, which replaces the stored one; hence the
    // copy. The flag is cleared first, or that start would be refused.
    auto act = action_;
    hasMission = false;
    currentMission = nullptr;
    if (act) act();
    engine::Log::info("Mission Completed");
}

// Stops at the first active manager of the kind, even when it has no current mission and the
// answer is null.
SemiMission* MegaMissionManager::runningMission(const std::string& kind) const {
    for (const auto& m : missions)
        if (m && m->isActive && missionNameText(m->missionName) == kind) return m->currentMission.get();
    return nullptr;
}

SemiMission* MegaMissionManager::runningMission() const {
    for (const auto& m : missions)
        if (m && m->isActive && m->currentMission) return m->currentMission.get();
    return nullptr;
}

bool MegaMissionManager::anyMissionRunning() const {
    for (const auto& m : missions)
        if (m && m->isActive) return true;
    return false;
}

// Drops the callback without running it and resets only the chain's state, not the manager's.
void MegaMissionManager::OnMissionFail() {
    hasMission = false;
    currentMission = nullptr;
    action_ = nullptr;
}

} // namespace game
