/*
 * Checks every frame whether the on-screen controls should show and switches the object's children
 * to match, calling `setActive` only where the state differs.
 */
#include "kits/touch/OnScreenControlsSwitch.h"

#include "engine/core/GameObject.h"
#include "kits/touch/TouchControls.h"

namespace kits::touch {

void OnScreenControlsSwitch::onEnable() {
    apply();
}

void OnScreenControlsSwitch::update() {
    apply();
}

void OnScreenControlsSwitch::apply() {
    const bool on = TouchControls::visible();
    for (engine::GameObject* child : gameObject()->childObjects())
        if (child->activeSelf() != on) child->setActive(on);
}

} // namespace kits::touch
