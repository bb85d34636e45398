/*
 * Shows and hides the help panel and fills it on opening. F1 and the two public methods lead to
 * the same code, and the panel's own active flag is the only record of whether it is open. Text is
 * built in OnHelp, so a change of form while the panel is open shows at the next opening.
 */
#include "game/gameplay/ControlsHelpPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

void ControlsHelpPanel::OnHelp() {
    engine::GameObject* p = panel.get();
    if (!p) return;
    // Without a source for the active form the robot's controls are shown.
    const Body body = activeBody ? activeBody() : Body::Robot;
    // the change into the form already driven is not one
    std::vector<kits::touch::Action> offered = changes;
    // Works on a copy, so `changes` keeps its full list: on the bike ToBike is left out, and it
    // returns once another form is driven.
    std::erase_if(offered, [body](kits::touch::Action a) {
        using A = kits::touch::Action;
        return (a == A::ToRobot && body == Body::Robot) || (a == A::ToBike && body == Body::Bike) ||
               (a == A::ToFlyingBike && body == Body::FlyingBike);
    });
    const auto sections = ControlsHelp::forBody(body, offered);
    if (auto* h = heading.get()) h->setText(ControlsHelp::title(body) + " CONTROLS");
    // A column with no matching section is set to empty text, so nothing old stays in it.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        engine::ui::Text* t = columns[i].get();
        if (!t) continue;
        std::string text;
        if (i < sections.size()) {
            text = "<b>" + sections[i].title + "</b>\n";
            for (const auto& line : sections[i].lines)
                text += line + "\n";
        }
        t->setText(text);
    }
    p->setActive(true);
    p->transform()->setAsLastSibling(); // over the pause panel that may have opened it
}

void ControlsHelpPanel::OnClose() {
    if (engine::GameObject* p = panel.get()) p->setActive(false);
}

bool ControlsHelpPanel::showing() const {
    const engine::GameObject* p = panel.get();
    return p && p->activeSelf();
}

void ControlsHelpPanel::update() {
    if (!engine::Input::getKeyDown(engine::KeyCode::F1)) return;
    if (showing())
        OnClose();
    else
        OnHelp();
}

} // namespace game
