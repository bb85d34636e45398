/*
 * Passes presses and releases on to the button of that name in `TouchControls`.
 */
#include "kits/touch/TouchButton.h"

#include "kits/touch/TouchControls.h"

namespace kits::touch {

void TouchButton::onPointerDown(engine::ui::PointerEventData&) {
    // A mouse press counts as a touch too, which makes the controls visible.
    TouchControls::noteTouch();
    TouchControls::setButton(buttonName, true);
}

void TouchButton::onPointerUp(engine::ui::PointerEventData&) {
    TouchControls::setButton(buttonName, false);
}

void TouchButton::onDisable() {
    // a hidden button cannot stay pressed
    TouchControls::setButton(buttonName, false);
}

} // namespace kits::touch
