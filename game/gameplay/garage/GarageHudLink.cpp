#include "game/gameplay/garage/GarageHudLink.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/HealthReadout.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/gameplay/garage/PlayerCarHealth.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "kits/shooter/ThirdPersonController.h"

namespace game {

void GarageHudLink::start() {
    auto* hud = PermenentUIPanelHandler::Hud();
    if (!hud || !hud->powerPanelFiller) return;
    filler_ = hud->powerPanelFiller;
    for (auto& o : ownCounters)
        if (o) o->setActive(false);
    for (auto& o : ownBars)
        if (o) o->setActive(false); // the control sets show their holders, not these bars
    for (auto& c : cars)
        if (c) c->powerPanelFiller = filler_;
    for (auto& o : belowTopBar) {
        if (!o) continue;
        auto* rt = engine::ui::rectTransformOf(o.get());
        rt->setAnchoredPosition(rt->anchoredPosition() + glm::vec2(0.f, -kTopBarHeight));
    }
}

void GarageHudLink::update() {
    // the car's own health component fills the bar while the car is in play
    auto* pm = PlayerManager::Instance();
    if (!filler_ || !robot || !pm || pm->carActive()) return;
    // read against the robot's bar scale or the most a revive filled it to; an emptied bar ends empty
    readout_.read(robot->currentHealth, kRobotBarScale);
    filler_->setFillAmount(HealthReadout::ease(filler_->fillAmount(), readout_.fraction(),
                                               2.f * engine::Time::fixedDeltaTime()));
}

} // namespace game
