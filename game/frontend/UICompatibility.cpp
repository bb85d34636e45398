/*
 * Forwards the flag to the touch kit's switch, keeping no copy.
 */
#include "game/frontend/UICompatibility.h"

#include "kits/touch/UiCompatibility.h"

namespace game {

void UICompatibility::SetCompatibility(bool value) {
    kits::touch::setUiCompatibility(value);
}

} // namespace game
