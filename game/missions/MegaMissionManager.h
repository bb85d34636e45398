#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class MissionManager;
class SemiMission;

/// Chooses which kind of city mission runs: one `MissionManager` per kind, a chained mission started
/// without a kind, the clean-up of what the previous mission left, and the pools of briefing and
/// debriefing texts the missions draw from.
class MegaMissionManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<MissionManager>> missions; ///< one manager per kind, in order
    bool hasMission = false;                           ///< a chained mission is in progress
    engine::Ref<MissionManager> currentMission;        ///< the manager running the chained mission
    std::vector<std::string> objectiveStartShooting;   ///< briefings of missions without vehicles
    std::vector<std::string> objectiveStartCarChase;   ///< briefings of vehicle missions
    std::vector<std::string> objectiveEnd;             ///< debriefings
    double missionStartedTimeStamp = 0; ///< real seconds since start-up at the last start request

    /// The scene's registered manager, or the first one in the scene.
    static MegaMissionManager* megaMission();

    /// Starts a mission of the kind named `missionType`, or the chained mission when no kind is given
    /// (then `act` runs when it ends). A chained start while one is in progress is refused with a log line.
    void StartMission(std::function<void()> act = nullptr, std::optional<std::string> missionType = {});
    /// Index in `missions` of the first manager of the kind named `str`; 0 when none is.
    int missonManager(const std::string& str) const;
    /// Destroys what finished missions left in the enemy container, except AI cars (they stay in the city).
    void ClearPrevious();
    /// Ends the chained mission and runs its callback.
    void EndMission();
    /// Gives up the chained mission.
    void OnMissionFail();
    /// The mission running now under the manager of the kind named `kind`, or null.
    SemiMission* runningMission(const std::string& kind) const;
    /// The mission running now under any manager (the first in `missions` order), or null.
    SemiMission* runningMission() const;
    /// Whether any manager has a mission running.
    bool anyMissionRunning() const;

protected:
    void start() override;
    void onDestroy() override;

private:
    std::function<void()> action_;
};

} // namespace game
