/*
 * Runs a tutorial step as a routine. `StartTutorail` shows the pieces and starts `waitForAction`,
 * which sleeps until `ActionToComplete` sets `condition`, then clears the step and reports to the
 * manager. The Y key goes through the same method as an outside call.
 */
#include "game/missions/MiniTutorial.h"

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/TutorialManager.h"

namespace game {

std::string& MiniTutorial::tutoNam() {
    static engine::ClassWide<std::string> value;
    return value.get();
}

void MiniTutorial::start() {
    if (tutorialName.empty())
        engine::Log::info("Please define the name");
    else
        tutoNam() = tutorialName;
}

void MiniTutorial::update() {
    if (isActive && engine::Input::getKeyDown(engine::KeyCode::Y)) ActionToComplete();
}

void MiniTutorial::StartTutorail() {
    if (disText) {
        disText->gameObject()->setActive(true);
        disText->setText(messageToDisplay);
    }
    isActive = true;
    if (target) target->gameObject()->setActive(true);
    for (const auto& o : onOff)
        if (o) o->setActive(true);
    startRoutine(waitForAction());
}

void MiniTutorial::ActionToComplete() {
    // An action done before the step starts is ignored, so it cannot complete the step in advance.
    if (!isActive) return;
    condition = true;
    if (tutorialName == "Transformer") engine::Log::info("ButtonPushed");
}

engine::Routine MiniTutorial::waitForAction() {
    co_await engine::waitUntil([this] { return condition; });
    engine::Log::info("Tutorial Name" + tutorialName);
    if (isActive && tutorialName != "Transformer") co_await engine::waitSeconds(2.0);
    // Both flags are cleared before the manager is told, because it may start another step inside
    // that call.
    condition = false;
    isActive = false;
    if (disText) {
        disText->setText("");
        disText->gameObject()->setActive(false);
    }
    for (const auto& o : onOff)
        if (o) o->setActive(false);
    if (auto* manager = TutorialManager::instance()) manager->CurrentTutorialCompleted();
}

} // namespace game
