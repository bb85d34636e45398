/*
 * Builds the box and text shared by the play HUD's dialogs. modalPanel makes the framed panel with
 * its heading and hands it back hidden, and panelBody hangs wrapped text on such a panel; showing
 * it is left to the caller.
 */
#include "content/common/PanelParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/UiLook.h"

namespace content::common {

using game::TextStyles;
using game::UiLook;

engine::GameObject* modalPanel(engine::GameObject* hud, const std::string& name, const std::string& heading,
                               glm::vec2 size) {
    auto* p = UiLook::element(hud, name, {0.5f, 0.5f}, size);
    // each of them waits for an answer, the completion and the rating while play still runs behind them
    UiLook::dialogBackground(p);
    // The 60-unit title is centred 46 below the top edge, so it covers 16 to 76 units down.
    auto* title = UiLook::element(p, "title", {0.5f, 1.f}, {size.x - 40, 60}, {0, -46});
    UiLook::label(title, "titleText", heading, TextStyles::HeadingStyleA);
    p->setActive(false);
    return p;
}

engine::ui::Text* panelBody(engine::GameObject* panel, const std::string& text, glm::vec2 size,
                            glm::vec2 offset) {
    auto* holder = UiLook::element(panel, "body", {0.5f, 0.5f}, size, offset);
    auto* t = UiLook::label(holder, "bodyText", text, TextStyles::ContentStyleA);
    t->setHorizontalOverflow(engine::ui::HorizontalWrap::Wrap);
    t->setFontSize(22);
    return t;
}

} // namespace content::common
