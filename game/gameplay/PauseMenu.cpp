/*
 * Keeps the paused flag, time scale, panel and sound in step, and the early returns make a
 * repeated pause or resume do nothing. Touch controls are released on pausing, so a button held
 * then does not carry over into the resumed game.
 */
#include "game/gameplay/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/services/SoundManager.h"
#include "kits/touch/TouchControls.h"

namespace game {

void PauseMenu::OnPause() {
    if (paused_) return;
    paused_ = true;
    engine::Time::setTimeScale(0.f);
    kits::touch::TouchControls::releaseAll();
    if (pausePanel) pausePanel->setActive(true);
    if (auto* s = SoundManager::Instance()) s->PauseAll();
}

void PauseMenu::OnResume() {
    if (!paused_) return;
    paused_ = false;
    engine::Time::setTimeScale(1.f);
    if (pausePanel) pausePanel->setActive(false);
    if (auto* s = SoundManager::Instance()) s->ResumeAll();
}

void PauseMenu::Toggle() {
    paused_ ? OnResume() : OnPause();
}

} // namespace game
