#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/data/LevelModelFly.h"
#include "game/gameplay/CampaignFlow.h"

namespace game {

/// Where one heavy opponent of a level stands: its template, its place and heading (degrees about the
/// vertical).
struct HeavyPlacement {
    engine::Prefab prefab;   ///< the opponent
    glm::vec3 position{0.f}; ///< where it stands
    float yaw = 0;           ///< which way it faces
};

class LevelPositions;
class MechEnemyAi;

/// Runs one campaign level in the gameplay scene: spawns the level's soldiers, shows the briefing, counts
/// the kills, declares the level accomplished, unlocks the next level, and owns the pause, completion,
/// failure, revive and rate-us panels. The level's flow is one phase (`CampaignFlow`): briefing, playing,
/// won, revive offer, failed; it is the scene's one writer of the time scale.
class GamePlayHandler : public engine::Behaviour {
public:
    /// Seconds of game time between the scene's start and the level's start.
    static constexpr double kStartDelay = 2;
    /// Seconds of game time between the last kill and the accomplished panel.
    static constexpr double kAccomplishedDelay = 4;

    LevelModelFly levelModel;                                    ///< the level being played
    std::int32_t totalEnemies = 0;                               ///< soldiers of the level
    std::int32_t remaningEnemies = 0;                            ///< soldiers still to kill (may go below 0)
    std::int32_t totalDestroyedCount = 0;                        ///< unused by the level flow
    std::vector<engine::Ref<engine::GameObject>> paths;          ///< scene setting, unused here
    std::vector<engine::Ref<engine::GameObject>> randomAIPlayer; ///< scene setting, unused here
    std::vector<engine::Ref<engine::GameObject>> wayPoints;      ///< scene setting, unused here
    engine::Ref<engine::GameObject> unlockPanel;                 ///< scene setting, unused here
    std::vector<engine::Prefab> enemies;                         ///< soldier templates
    std::vector<engine::Ref<LevelPositions>> levelPositions;     ///< spawn points by level number
    /// The heavy opponents (mechs, guns, ships) of each level by level number, counted with its soldiers.
    std::vector<std::vector<HeavyPlacement>> heavyOpponents;
    engine::Ref<engine::GameObject> pausePanel;         ///< shown while paused
    engine::Ref<engine::GameObject> levelCompletePanel; ///< shown when the level is completed
    engine::Ref<engine::GameObject> levelFailPanel;     ///< shown when the level failed
    engine::Ref<engine::GameObject> rewardedVideoPanel; ///< the revive offer
    engine::Ref<engine::GameObject> rateUS;             ///< the rate-us offer
    std::string storePage; ///< the game's page on the app store ("market://details?id=..."), a setting

    /// The live controller, or the first one in the loaded scenes (null when there is none).
    static GamePlayHandler* Instance();

    /// One soldier died (each soldier reports once).
    void OnEnemyKilled();
    /// The objective panel was closed: completes the level when no soldier is left.
    void CheckIfLevelComplete();
    /// The active form's health ran out two seconds ago.
    void OnPlayerKilled();

    void OnPause();         ///< pause button
    void OnResume();        ///< resume button
    void Restart();         ///< play the level again
    void Next();            ///< on to the menu after completion
    void Back();            ///< back to the menu
    void RateUS();          ///< open the store page
    void NotNow();          ///< decline rating
    void WatchVideoClick(); ///< revive through a rewarded video
    void LaterClick();      ///< decline the revive

    /// Spawns the chosen level's soldiers at its spawn points and shows the briefing.
    void StartLevel();
    /// Unlocks and saves the next level when the level says so, then shows the rate-us or completion panel.
    void LevelComplete();
    /// Shows the revive offer.
    void ShowRewardedVideoPanel();
    /// Requests the end-of-level interstitial and shows the failure panel, the game stopped.
    void LevelFail();
    /// Hides the five panels.
    void RestAllUI();
    /// Routine: the accomplished panel, four seconds of game time after the kill that emptied the level.
    engine::Routine delayInDialog();

    /// Whether `StartLevel` has run.
    bool levelStarted() const { return started_; }
    /// Whether one of the five panels is up (the pause key is ignored then, except to resume).
    bool anyPanelShown() const;
    /// The pause key: pauses during play, resumes from the pause panel.
    void TogglePause();
    /// The level's flow.
    const CampaignFlow& flow() const { return flow_; }
    /// A briefing panel comes up (the objective panel asks): time runs while it is read.
    void onBriefingShown();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void spawnHeavyOpponents();
    void buttonSound();
    static void show(const engine::Ref<engine::GameObject>& panel, bool visible);
    // the level's heavy opponents not yet destroyed: the player's shots only lower their health
    // ("TakeDamage"), so the level destroys the ones whose health has run out
    std::vector<engine::Ref<MechEnemyAi>> heavies_;
    std::int32_t levelNo_ = 0;
    bool started_ = false;
    CampaignFlow flow_;
};

} // namespace game
