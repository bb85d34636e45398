/*
 * Shows a timed start-up screen: start launches one routine that waits for the data handler before
 * it asks for the next scene, while update moves the bar by elapsed time alone, not by the load's
 * progress.
 */
#include "game/frontend/SplashScript.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalDataHandler.h"

namespace game {

void SplashScript::start() {
    startRoutine(LoadGame(levelName));
}

void SplashScript::update() {
    if (auto* bar = sld.get()) bar->setValue(bar->value() + engine::Time::deltaTime() / 5.0f);
}

void SplashScript::show(const char* text) {
    if (auto* label = timepassStrings.get()) label->setText(text);
}

// The name is taken by value so that the coroutine owns it; a reference could dangle across the
// waits.
engine::Routine SplashScript::LoadGame(std::string sceneName) {
    engine::Time::setTimeScale(1);
    show("INITIALIZING POLICE RADIO");
    if (auto* handler = GlobalDataHandler::Instance())
        co_await handler->initGlobalDataHandler();
    else
        engine::Log::error("SplashScript: no GlobalDataHandler in the scene; the garage starts without data");
    show("EMERGENCY DISPATCHERS TAKING SEATS");
    co_await engine::waitSeconds(1);
    engine::SceneManager::loadSceneAsync(sceneName);
    show("ROBOT POLICE START");
    co_await engine::waitSeconds(1);
}

} // namespace game
