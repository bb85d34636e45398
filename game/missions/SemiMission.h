#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui_framework/ZUNUIMessage.h"

namespace game {

class DrugDealManager;

/// One concrete mission in the city: spawn points, a number of opponents, an optional countdown and,
/// for vehicle missions, a set of deal objects. Started by a `MissionManager`, it briefs the player,
/// spawns its opponents at distinct points and checks every 3 s whether its goal is met ("Enemies": all
/// gone; "Chase": all vehicles gone, in spawn order), with a progress message on screen.
class SemiMission : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> position; ///< the spawn points
    bool isActive = false;                                ///< the mission is running
    bool hasTimeLimit = false;                            ///< show a countdown while it runs
    bool hasFun = false;                                  ///< a completion callback is held
    float time = 0;                                       ///< kept for the scenes; not used
    float startTime = 0;                                  ///< the countdown's start value, seconds
    bool startTimer = false;                              ///< set when the countdown is started
    int totalEnemiesToSpawn = 5;                          ///< opponents per start
    std::string missionType;                              ///< the kind's text, replaced at every start
    std::vector<engine::Ref<engine::GameObject>> temp;    ///< the opponents of the current run
    std::string missionStatement;                         ///< the briefing drawn at the last start
    std::string startHeading;                             ///< heading of the briefing
    std::string missionEndStatement;                      ///< the debriefing drawn at the last completion
    std::string endHeading;                               ///< heading of the debriefing
    bool upRoof = false;                                  ///< kept for the scenes; not used
    bool yard = false;                                    ///< kept for the scenes; not used
    bool aiMission = false;                               ///< a vehicle mission with deal objects
    engine::Ref<DrugDealManager> drug;                    ///< this mission's deal objects
    engine::Ref<engine::GameObject> holdPoint;            ///< the point a capture mission holds, if any

    /// Seconds between two goal checks (and before the first).
    static constexpr double kCheckInterval = 3.0;
    /// Whether the developer keys (K completes, Z restarts the running mission) are read; off unless the
    /// game was started with them.
    static bool developerKeys();
    /// Turns the developer keys on or off for every mission.
    static void setDeveloperKeys(bool on);

    /// Starts the mission with `fun` as its completion; `type` replaces `missionType` when given.
    void StartMission(std::function<void()> fun, std::optional<std::string> type = {});
    /// Briefing, countdown, start sound, opponents and, for vehicle missions, the deal objects.
    void InitMission();
    /// Spawns the opponents at distinct spawn points and schedules the goal checks.
    void SpawnEnemies(const std::string& type);
    /// A spawn point index in [min, max) not drawn yet in this spawn, or -1 when every one is taken.
    int UniqueRandomInt(int min, int max);
    /// The periodic goal check.
    void StartChecking();
    /// The mission succeeded: its completion runs and the debriefing shows.
    void OnCompleteCurrentMission();
    /// The mission failed: its opponents are cleared and it starts again.
    void Fail();
    /// Starts the running mission again with the same completion.
    void WatchVideo();
    /// Gives up without clearing anything.
    void OnMissionFail();
    /// Hands the opponents of this run to the enemy container's leftovers.
    void DestroyAll();
    /// Shows the run's progress on the right edge, `heading` with its "%=" read live from `value`; held back
    /// (and false) while the objective panel shows this mission's briefing, so the briefing reads clear.
    bool showProgress(const std::string& heading, ZunValueFunc value);
    /// How many opponents the last spawn placed (fewer than asked when spawn points ran short).
    int spawnedCount() const { return spawned_; }
    /// Where the player should head now, seen from `from`: the point to hold, the first vehicle of a chase
    /// still on the streets (the one its distance reads), the nearest opponent of a fight still standing,
    /// or what else the run placed (a destination); null when none of them is left.
    engine::GameObject* goal(const glm::vec3& from) const;
    /// How many times the mission has been started (a restart counts): a new run resets what scene
    /// pieces of the mission keep.
    int runs() const { return runs_; }

protected:
    void update() override;

private:
    std::function<void()> callNextMissionOnCompletion_;
    std::vector<int> usedValues_;
    std::vector<engine::Ref<engine::GameObject>> placed_; // what the last spawn placed, kept after hand-over
    std::string progressHeading_;                         // the progress on the right edge, if any
    ZunValueFunc progressValue_;
    void clearProgress();
    int enemiesAlive_ = 0;
    int forEnemyCounter_ = 0;
    int spawned_ = 0;
    int runs_ = 0;
};

} // namespace game
