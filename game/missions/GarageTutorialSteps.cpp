/*
 * Detects tutorial actions by comparing the player's present state with a snapshot taken when the
 * current step changed. Each frame the update refreshes that snapshot if needed, tests the step
 * and completes it, then tells the flow once that the sequence is over.
 */
#include "game/missions/GarageTutorialSteps.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "game/gameplay/garage/GaragePlayFlow.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "game/gameplay/garage/StuntAndDistanceManager.h"
#include "game/missions/MiniTutorial.h"
#include "game/missions/TutorialManager.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ThirdPersonCamera.h"

namespace game {

void GarageTutorialSteps::start() {
    if (auto* flow = GaragePlayFlow::Instance()) flow->beginTutorial();
    // the first step comes up once the player has had a moment to look around
    invoke("StartTutorialSeq", kFirstStepDelay, [] {
        if (auto* m = TutorialManager::instance()) m->StartTutorialSeq();
    });
}

// Relies on the caller having checked that the player manager exists. A step with an unknown name
// is never completed from here.
bool GarageTutorialSteps::done(const MiniTutorial& step) const {
    auto* pm = PlayerManager::Instance();
    const std::string& name = step.tutorialName;
    // Straight-line distance from the snapshot, so walking 3 m out and back does not count.
    if (name == "Move")
        return !pm->carActive() && pm->currentPlayer &&
               glm::length(pm->currentPlayer->position() - from_) > 4.f;
    // Either direction counts: from yaw 10, both 56 and -36 pass.
    if (name == "Look") return robotCamera && std::abs(robotCamera->yaw - yaw_) > 45.f;
    if (name == "Transformer") return pm->carActive();
    if (name == "Reach") return goal && !goal->activeSelf();
    if (name == "Drift") return stunts && stunts->driftTime > 1.f;
    if (name == "Fire") return !pm->carActive() && shooter && shooter->shotsFired() > shots_;
    return false;
}

void GarageTutorialSteps::update() {
    auto* m = TutorialManager::instance();
    auto* pm = PlayerManager::Instance();
    if (!m || !pm) return;
    MiniTutorial* step = m->currentTutorial.get();
    // The snapshot comes before the test below, so movement or shots made during an earlier step
    // cannot complete this one.
    if (step != step_) {
        // each step is measured from where the player was when it came up
        step_ = step;
        if (pm->currentPlayer) from_ = pm->currentPlayer->position();
        if (robotCamera) yaw_ = robotCamera->yaw;
        if (shooter) shots_ = shooter->shotsFired();
    }
    if (step && step->isActive && done(*step)) step->ActionToComplete();
    // The flag keeps the flow from being told again on later frames.
    if (!finished_ && m->sequenceComplete && !m->currentTutorial) {
        finished_ = true;
        if (auto* flow = GaragePlayFlow::Instance()) flow->tutorialDone();
    }
}

} // namespace game
