#pragma once
#include "engine/core/Component.h"

namespace kits::touch {

/// Shows its object's children only while the on-screen controls are in use (a touch screen, or asked for
/// on the desktop).
class OnScreenControlsSwitch : public engine::Behaviour {
protected:
    void onEnable() override;
    void update() override;

private:
    void apply();
};

} // namespace kits::touch
