/*
 * Looks the sound manager up at each click; without one the button stays silent.
 */
#include "game/ui_framework/ZunButtonExt.h"

#include "game/services/GlobalSoundManager.h"

namespace game {

void ZunButtonExt::afterClick() {
    if (!btnSound) return;
    if (auto* sound = GlobalSoundManager::Instance()) sound->playThisEffect(btnSound);
}

} // namespace game
