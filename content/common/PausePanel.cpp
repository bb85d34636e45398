/*
 * Assembles the pause panel and the two panels reached from it. The help text on the pause panel
 * is written once, from the bodies and form changes passed in, while the separate controls help
 * dialog starts with three empty columns that its component holds on to. The click handlers made
 * here go through engine::Ref handles, tested before each call.
 */
#include "content/common/PausePanel.h"

#include <string>

#include "content/common/PanelParts.h"
#include "content/common/SettingsPanel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ControlsHelpPanel.h"
#include "game/ui_framework/UiLook.h"

namespace content::common {

using game::UiLook;
namespace ui = engine::ui;

namespace {

// The controls help of the active form: a column per device.
game::ControlsHelpPanel* helpPanel(engine::GameObject* hud, const std::vector<kits::touch::Action>& changes) {
    auto* panel = modalPanel(hud, "controlsHelpPanel", "CONTROLS", {1080, 520});
    // The component goes on the HUD and not on the panel it controls, so hiding the panel does not
    // switch off the object that carries it.
    auto* help = hud->addComponent<game::ControlsHelpPanel>();
    help->panel = panel;
    help->changes = changes;
    // These two names must match the ones modalPanel gives its title; if they differ, the heading
    // is left unset without an error.
    if (auto* title = panel->transform()->find("title"))
        if (auto* heading = title->find("titleText"))
            help->heading = heading->gameObject()->getComponent<ui::Text>();
    for (int c = 0; c < 3; ++c) {
        // Centres fall at 196, 548 and 900, so the 348-wide columns start at 22, 374 and 726 with
        // 4 units between them, and the last ends at 1074 of 1080.
        auto* column = UiLook::element(panel, "device" + std::to_string(c), {0.f, 1.f}, {348, 360},
                                       {22.f + 174.f + c * 352.f, -270.f});
        help->columns.emplace_back(UiLook::label(column, "deviceText", "", game::TextStyles::ContentStyleC,
                                                 ui::TextAnchor::UpperLeft));
        help->columns.back()->setFontSize(17);
    }
    auto* close =
        UiLook::button(panel, "close", "CLOSE", {0.5f, 0.f}, {200, 56}, {0, 44}, UiLook::confirmColor);
    // The handler keeps its own handle, and a click does nothing once that handle is empty.
    engine::Ref<game::ControlsHelpPanel> h(help);
    close->onClick().addListener([h] {
        if (h) h->OnClose();
    });
    return help;
}

} // namespace

PausePanel pausePanel(engine::GameObject* hud, const std::vector<game::Body>& bodies,
                      const std::vector<kits::touch::Action>& changes) {
    const auto help = game::ControlsHelp::sections(bodies, changes);
    PausePanel p;
    p.panel = UiLook::element(hud, "pausePanel", {0.5f, 0.5f}, {820, 560});
    UiLook::panelBackground(p.panel);
    auto* title = UiLook::element(p.panel, "title", {0.5f, 1.f}, {360, 60}, {0, -44});
    UiLook::label(title, "titleText", "PAUSED", game::TextStyles::HeadingStyleA);
    auto* holder = UiLook::element(p.panel, "controlsHelp", {0.5f, 0.5f}, {780, 380}, {0, 4});
    std::string columns[2];
    for (std::size_t i = 0; i < help.size(); ++i) {
        std::string& text = columns[i == 0 ? 0 : 1];
        // The blank line separates sections within one column: with three sections, the second
        // opens the right column without a gap and the third is set off from it.
        if (!text.empty()) text += "\n";
        text += help[i].title + "\n";
        for (const auto& line : help[i].lines)
            text += "  " + line + "\n";
    }
    for (int c = 0; c < 2; ++c) {
        // Each column's centre is half its width from the holder's edge, which leaves 20 units
        // between the two in a 780-wide holder.
        auto* column = UiLook::element(holder, c == 0 ? "left" : "right", {c == 0 ? 0.f : 1.f, 1.f},
                                       {380, 380}, {c == 0 ? 190.f : -190.f, -190.f});
        UiLook::label(column, "controlsHelpText", columns[c], game::TextStyles::ContentStyleC,
                      ui::TextAnchor::UpperLeft)
            ->setFontSize(14);
    }
    p.resume =
        UiLook::button(p.panel, "OnResume", "RESUME", {0.5f, 0.f}, {220, 64}, {0, 52}, UiLook::confirmColor);
    // Made before the button that needs it. It has its own canvas, so hiding the pause panel does
    // not hide it.
    p.settingsMenu = settingsPanel();
    p.settings = settingsButton(p.panel, p.settingsMenu, "SETTINGS", {0.f, 1.f}, {170, 52}, {109, -44});
    p.controlsHelp = helpPanel(hud, changes);
    // SETTINGS covers 24 to 194 units from the left edge and this button 204 to 256.
    p.help = UiLook::button(p.panel, "OnHelp", "?", {0.f, 1.f}, {52, 52}, {230, -44});
    engine::Ref<game::ControlsHelpPanel> h(p.controlsHelp);
    p.help->onClick().addListener([h] {
        if (h) h->OnHelp();
    });
    p.panel->setActive(false);
    return p;
}

} // namespace content::common
