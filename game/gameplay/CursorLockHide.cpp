/*
 * Recomputes each frame whether mouse look may hold the pointer, so a closed panel or a resumed
 * game needs no call here.
 */
#include "game/gameplay/CursorLockHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "kits/touch/TouchControls.h"

namespace game {

bool CursorLockHide::wantsLock() const {
    // Slow motion above 0 keeps the lock.
    if (engine::Time::timeScale() == 0.f) return false;
    if (kits::touch::TouchControls::visible()) return false;
    for (const auto& p : panels)
        if (p && p->activeInHierarchy()) return false;
    return true;
}

void CursorLockHide::start() {
    engine::Input::setCursorVisible(false);
}

void CursorLockHide::update() {
    const bool lock = wantsLock();
    engine::Input::setCursorLocked(lock);
    engine::Input::setCursorVisible(!lock);
}

void CursorLockHide::onDisable() {
    // update no longer runs once disabled, so the pointer must be freed here.
    engine::Input::setCursorLocked(false);
    engine::Input::setCursorVisible(true);
}

} // namespace game
