#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace kits::touch {

/// An on-screen button that is held while a finger (or the mouse) is down on it, for actions that last
/// (fire, sprint) as well as single presses (jump). It writes its state into `TouchControls` under
/// `buttonName`; the binding table names the key and controller button that do the same.
class TouchButton : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    /// The name the binding table knows this button by.
    std::string buttonName;

    void onPointerDown(engine::ui::PointerEventData& e) override;
    void onPointerUp(engine::ui::PointerEventData& e) override;

protected:
    void onDisable() override;
};

} // namespace kits::touch
