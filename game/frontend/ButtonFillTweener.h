#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

/// Makes a button's fill image sweep from empty to full, again and again, while the button is enabled.
class ButtonFillTweener : public engine::Behaviour {
protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Ref<engine::ui::Image> image;
    engine::tween::TweenHandle sweep_;
};

} // namespace game
