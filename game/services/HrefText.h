#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace game {

/// Makes a rich-text label a link: a click on it raises `onHrefClick` with the link's name.
class HrefText : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    /// The name of the link the label stands for.
    std::string href;
    /// Raised with `href` when the label is clicked.
    engine::Event<const std::string&> onHrefClick;

    /// Raises `onHrefClick` with `href` while enabled.
    void onPointerClick(engine::ui::PointerEventData& event) override;
};

} // namespace game
