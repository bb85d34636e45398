#include "content/common/PausePanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/UiLook.h"

namespace content::common {

using game::UiLook;
namespace ui = engine::ui;

PausePanel pausePanel(engine::GameObject* hud, const std::vector<game::ControlsHelp::Section>& help) {
    PausePanel p;
    p.panel = UiLook::element(hud, "pausePanel", {0.5f, 0.5f}, {820, 560});
    UiLook::panelBackground(p.panel);
    auto* title = UiLook::element(p.panel, "title", {0.5f, 1.f}, {760, 60}, {0, -44});
    UiLook::label(title, "titleText", "PAUSED", game::TextStyles::HeadingStyleA);
    auto* holder = UiLook::element(p.panel, "controlsHelp", {0.5f, 0.5f}, {780, 380}, {0, 4});
    std::string columns[2];
    for (std::size_t i = 0; i < help.size(); ++i) {
        std::string& text = columns[i == 0 ? 0 : 1];
        if (!text.empty()) text += "\n";
        text += help[i].title + "\n";
        for (const auto& line : help[i].lines)
            text += "  " + line + "\n";
    }
    for (int c = 0; c < 2; ++c) {
        auto* column = UiLook::element(holder, c == 0 ? "left" : "right", {c == 0 ? 0.f : 1.f, 1.f},
                                       {380, 380}, {c == 0 ? 190.f : -190.f, -190.f});
        UiLook::label(column, "controlsHelpText", columns[c], game::TextStyles::ContentStyleC,
                      ui::TextAnchor::UpperLeft)
            ->setFontSize(14);
    }
    p.resume =
        UiLook::button(p.panel, "OnResume", "RESUME", {0.5f, 0.f}, {220, 64}, {0, 52}, UiLook::confirmColor);
    p.panel->setActive(false);
    return p;
}

} // namespace content::common
