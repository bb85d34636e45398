/*
 * Copies a registry style onto the label of the same object. awake finds the label once, and
 * onEnable looks the style up afresh each time, doing nothing if the manager, the label or the
 * style is missing.
 */
#include "game/frontend/StyleApplier.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "game/frontend/GameUIStyleManager.h"

namespace game {

void StyleApplier::awake() {
    myText = getComponent<engine::ui::Text>();
}

void StyleApplier::onEnable() {
    auto* manager = GameUIStyleManager::Instance();
    auto* text = myText.get();
    if (!manager || !text) return;
    auto style = manager->GetStyle(myStyle);
    if (!style) return;
    text->setFont(style->font);
    text->setColor(style->fontColor);
    text->setFontSize(style->fontSize);
    if (style->ifShadow) {
        // An existing shadow is reused, so enabling the label repeatedly does not stack effects;
        // the outline below works the same way.
        auto* shadow = gameObject()->getComponent<engine::ui::Shadow>();
        if (!shadow) shadow = gameObject()->addComponent<engine::ui::Shadow>();
        shadow->effectColor = style->shadowColor;
    }
    if (style->ifOutline) {
        auto* outline = gameObject()->getComponent<engine::ui::Outline>();
        if (!outline) outline = gameObject()->addComponent<engine::ui::Outline>();
        outline->effectColor = style->outlineColor;
    }
}

} // namespace game
