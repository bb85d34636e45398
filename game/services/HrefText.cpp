/*
 * Passes clicks on as link names; an empty href raises nothing.
 */
#include "game/services/HrefText.h"

namespace game {

void HrefText::onPointerClick(engine::ui::PointerEventData&) {
    if (isActiveAndEnabled() && !href.empty()) onHrefClick.raise(href);
}

} // namespace game
