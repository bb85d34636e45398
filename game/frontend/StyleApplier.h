#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/frontend/TextStyles.h"

namespace game {

/// Applies one style of the registry to the text label it sits on, each time the label is enabled.
class StyleApplier : public engine::Behaviour {
public:
    /// The style to apply.
    TextStyles myStyle = TextStyles::ContentStyleA;

protected:
    void awake() override;
    void onEnable() override;

private:
    engine::Ref<engine::ui::Text> myText;
};

} // namespace game
