/*
 * Runs tutorial steps one at a time and decides what follows when one ends. A finished step
 * reports through CurrentTutorialCompleted(), which frees `currentTutorial` and lets
 * TutorialComplete() choose: the rest of the main sequence, then `fire`, then a named list; with
 * none of these left, the tutorial is stored as done.
 */
#include "game/missions/TutorialManager.h"

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/ProgressPrefs.h"
#include "game/missions/MiniTutorial.h"

namespace game {

TutorialManager* TutorialManager::instance() {
    return engine::classWideInstance<TutorialManager>().get();
}

void TutorialManager::onEnable() {
    engine::classWideInstance<TutorialManager>() = this;
}

void TutorialManager::StartTutorialSeq() {
    if (!ProgressPrefs::isTutorialDone() && isPlayingSequence) TriggerTutorial(seqIndex);
}

bool TutorialManager::busy() {
    if (!currentTutorial) return false;
    engine::Log::info("Already a tutorail running" + currentTutorial->tutorialName);
    return true;
}

void TutorialManager::TriggerTutorial(MiniTutorial* tutorial) {
    if (busy() || !tutorial) return;
    tutorial->StartTutorail();
    currentTutorial = tutorial;
}

bool TutorialManager::startNamed(const std::string& name) {
    for (const auto& step : seq) {
        if (step && step->tutorialName == name) {
            step->StartTutorail();
            currentTutorial = step;
            engine::Log::info("you have stared : " + name);
            return true;
        }
    }
    engine::Log::info("Sequence Not Found");
    return false;
}

void TutorialManager::TriggerTutorial(const std::string& tutorial) {
    if (busy()) return;
    startNamed(tutorial);
}

void TutorialManager::TriggerTutorial(int index) {
    // Unlike the other overloads, this one does not ask busy(), so the caller must know that no
    // step is running. A bad index or an empty slot is logged and leaves `currentTutorial` as it
    // was.
    if (index < 0 || index >= static_cast<int>(seq.size()) || !seq[static_cast<std::size_t>(index)]) {
        engine::Log::error("TutorialManager: no step at index " + std::to_string(index));
        return;
    }
    MiniTutorial* step = seq[static_cast<std::size_t>(index)].get();
    step->StartTutorail();
    currentTutorial = step;
}

void TutorialManager::TriggerTutorial(const std::vector<std::string>& index) {
    if (busy()) return;
    // Filled only when empty: while a list is under way the argument is ignored, and
    // `cusIndexSequence` keeps pointing into the same names.
    if (customArray.empty()) customArray = CustomTutorialIndex(index);
    if (cusIndexSequence < 0 || cusIndexSequence >= static_cast<int>(customArray.size())) {
        engine::Log::info("Sequence Not Found");
        return;
    }
    startNamed(customArray[static_cast<std::size_t>(cusIndexSequence)]);
}

std::vector<std::string> TutorialManager::CustomTutorialIndex(const std::vector<std::string>& arr) {
    customArray.insert(customArray.end(), arr.begin(), arr.end());
    return customArray;
}

int TutorialManager::ManageIndex(int i) {
    int next = 0;
    // With three steps, 0 gives 1, 1 gives 2 and 2 gives 0, which TutorialComplete() reads as the
    // end of the sequence.
    if (i < static_cast<int>(seq.size()) - 1)
        next = i + 1;
    else
        engine::Log::info("Tutorial Sequence Complete");
    seqIndex = next;
    return next;
}

void TutorialManager::CurrentTutorialCompleted() {
    // Cleared before the next step is chosen, because the starts that ask busy() would otherwise
    // be refused.
    currentTutorial = {};
    engine::Log::info("CurrentTutorialCompleted");
    TutorialComplete();
}

void TutorialManager::TutorialComplete() {
    if (isPlayingSequence && !sequenceComplete) {
        const int n = ManageIndex(seqIndex);
        if (n != 0) {
            TriggerTutorial(n);
            return;
        }
        engine::Log::info("Tutorial Complete Next Sequence");
        // Set before `fire` starts, so that its completion skips this branch and goes on to the
        // code below.
        sequenceComplete = true;
        TriggerTutorial(fire.get());
        return;
    }
    if (!customArray.empty()) {
        // For three names the position runs 0, 1, 2; finishing at 2 resets it and empties the
        // list, so a later call can fill a new one.
        if (cusIndexSequence == static_cast<int>(customArray.size()) - 1) {
            engine::Log::info("Completed");
            cusIndexSequence = 0;
            customArray.clear();
        } else {
            ++cusIndexSequence;
            TriggerTutorial(cusChecking);
        }
        return;
    }
    engine::Log::info("TRansformer Tutorial");
    ProgressPrefs::markTutorialDone();
    currentTutorial = {};
    engine::Log::info("Tutorial Complete Not Sequence ");
}

} // namespace game
