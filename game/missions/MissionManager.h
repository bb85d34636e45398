#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SemiMission;

/// The kinds of city mission; a manager hands its kind's text to the missions it starts.
enum class MissionName {
    Enemies = 0,       ///< destroy the spawned opponents
    Chase = 1,         ///< catch the spawned vehicles
    MissionReach = 2,  ///< reach a point; completed from outside
    MissionCapture = 3 ///< hold a point; completed from outside
};

/// The text form of a kind: "Enemies", "Chase", "MissionReach", "MissionCapture".
std::string missionNameText(MissionName name);

/// Runs the missions of one kind: keeps two lists of concrete missions, alternates between them (the
/// first list first), draws a mission of the list so that the slot drawn last time is not drawn again
/// straight away, starts it and passes its completion upwards.
class MissionManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<SemiMission>> semiMission; ///< the first list of missions
    std::vector<engine::Ref<SemiMission>> portMission; ///< the second list of missions
    bool isActive = false;                             ///< a mission of this manager is running
    engine::Ref<SemiMission> currentMission;           ///< the running mission, or none
    int currentIndex = 0;                              ///< kept for the scenes; not used
    int totalSubMissions = 0;                       ///< the length of `semiMission`, set on the first frame
    MissionName missionName = MissionName::Enemies; ///< this manager's kind
    int previousCity = -1;                          ///< the slot drawn last time, from either list
    int previousPort = -1;                          ///< kept for the scenes; not used by the draw
    int startingMission = -1;    ///< the list drawn next: -1 none drawn yet, 0 the second list, 1 the first
    std::vector<int> usedValues; ///< kept for the scenes; not used

    /// Starts a mission unless one is running, and keeps `act` for its completion (dropped otherwise).
    void StartMissionCaller(std::function<void()> act);
    /// Draws a mission from the list whose turn it is and starts it.
    void StartRandomMission();
    /// The completion handed to every mission started here.
    void CompleteMissionCaller();
    /// A mission of this manager completed: back to idle, then the kept callback (or the chain's end).
    void OnMissionComplete();
    /// Gives up the running mission without telling it.
    void OnMissionFail();
    /// Index of `ms` in `semiMission`, or -1.
    int indexToReturn(const SemiMission* ms) const;
    /// A slot in [min, max) other than the one drawn last time, which it becomes. A range of one slot
    /// answers it every time; an empty range answers -1.
    int UniqueRandomInt(int min, int max);
    /// The same draw as `UniqueRandomInt`.
    int UniqueRandomIntPort(int min, int max);

protected:
    void start() override;

private:
    std::function<void()> currentAction_;
};

} // namespace game
