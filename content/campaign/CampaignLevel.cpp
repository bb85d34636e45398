#include "content/campaign/CampaignLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/campaign/CampaignData.h"
#include "content/campaign/LevelDistricts.h"
#include "content/common/PanelParts.h"
#include "content/common/SceneParts.h"
#include "content/opponents/Opponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ai/Enemy.h"
#include "game/ai/MechEnemyAi.h"
#include "game/data/GameManager.h"
#include "game/data/LevelPositions.h"
#include "game/frontend/StoreLinks.h"
#include "game/gameplay/CursorLockHide.h"
#include "game/gameplay/EnemiesLeftLabel.h"
#include "game/gameplay/GamePlayHandler.h"
#include "game/gameplay/PlayerControlsInput.h"
#include "game/missions/ArrowScript.h"
#include "game/missions/MissionMarker.h"
#include "game/missions/ObjectiveManager.h"
#include "game/services/LevelCompleteAdShowing.h"
#include "game/services/TimeBasedAddHandler.h"
#include "game/ui_framework/TextPlate.h"
#include "game/ui_framework/UiLook.h"
#include "kits/minimap/MinimapBlip.h"

namespace content::campaign {

using engine::GameObject;
using game::TextStyles;
using game::UiLook;
namespace ui = engine::ui;

std::vector<game::SoldierPlacement::Box> buildingBoxes(GameObject* cityRoot) {
    std::vector<game::SoldierPlacement::Box> out;
    if (!cityRoot) return out;
    // a building is a unit box scaled to its size (see the city generator)
    std::vector<engine::Transform*> stack{cityRoot->transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject()->name().rfind("Building ", 0) == 0) {
            const glm::vec3 half = t->lossyScale() * 0.5f, c = t->position();
            out.push_back({c - half, c + half});
            continue;
        }
        for (engine::Transform* c : t->children())
            stack.push_back(c);
    }
    return out;
}

namespace {

constexpr int kCivilians = 10; // passers-by in a level

} // namespace

std::vector<std::vector<game::SoldierPlacement::Place>>
levelSpawnPlaces(engine::GameObject* cityRoot, const std::vector<int>& enemiesPerLevel) {
    const auto& layout = cityRoot->getComponent<city::City>()->layout();
    game::SoldierPlacement::Ground ground;
    ground.min = layout.min;
    ground.max = layout.max;
    ground.quayEdgeZ = layout.quayEdgeZ;
    ground.roadX = layout.roadX;
    ground.roadZ = layout.roadZ;
    ground.roofs = layout.pointSet(city::CitySets::rooftopSpawns);
    ground.buildings = buildingBoxes(cityRoot);
    // a level in a district stands round it; one the city has no district for, in front of its start
    auto out = game::SoldierPlacement::levels(ground, levelStart(layout, -1).position, enemiesPerLevel);
    for (std::size_t n = 0; n < enemiesPerLevel.size(); ++n) {
        const LevelDistrict* setting = levelDistrict(static_cast<int>(n));
        const city::District* district = setting ? layout.district(setting->district) : nullptr;
        if (!district) continue;
        game::SoldierPlacement::Area area;
        area.centre = district->centre;
        area.radius = district->radius;
        area.stands = district->stands;
        area.roofShare = setting->roofShare;
        out[n] = game::SoldierPlacement::inArea(ground, district->start, area, enemiesPerLevel[n]);
    }
    return out;
}

// --- the scene's pieces --------------------------------------------------------------------------------

namespace {

// The soldiers' figures in this scene, tuned by playing the first two levels in the window: with every shot
// on its mark a squad chipped the robot down from places it could not see; with shots scattering over
// distance, near misses spark round the robot, clearing the first level costs it about half of its health
// when fought and a player who stands in the open in front of a squad loses.
struct SoldierSettings {
    std::int32_t health = 40;    // four rifle hits, one rocket
    std::int32_t damage = 2;     // per hit
    float fireRate = 0.8f;       // half a firing cycle: a burst every 1.6 s
    float aimSpread = 0.35f;     // metres off the mark per 10 m: most shots land at 10 m, few at 30 m
    float attackDistance = 20.f; // metres within which it shoots
    float detectDistance = 40.f; // metres within which it notices the player
};

// A soldier template of the opponents' looks with this scene's figures.
engine::Prefab tunedSoldier(engine::Prefab inner, const SoldierSettings& s) {
    const std::string name = inner.name();
    return engine::Prefab(name, [inner, s] {
        GameObject* go = inner.build();
        if (auto* ai = go ? go->getComponent<game::Enemy>() : nullptr) {
            ai->totalHealth = s.health;
            ai->damage = s.damage;
            ai->fireRate = s.fireRate;
            ai->aimSpread = s.aimSpread;
            ai->attackDistance = s.attackDistance;
            ai->detectDistance = s.detectDistance;
        }
        return go;
    });
}

// A template with a red dot on the minimap over every copy.
engine::Prefab withMapDot(engine::Prefab inner) {
    const std::string name = inner.name();
    return engine::Prefab(name, [inner] {
        GameObject* go = inner.build();
        if (go) go->addComponent<kits::minimap::MinimapBlip>();
        return go;
    });
}

ui::Button* handlerButton(GameObject* panel, const std::string& name, const std::string& caption, float x,
                          void (game::GamePlayHandler::*fn)(), game::GamePlayHandler* h,
                          ui::Color colour = UiLook::buttonColor) {
    auto* b = UiLook::button(panel, name, caption, {0.5f, 0.f}, {200, 62}, {x, 56}, colour);
    engine::Ref<game::GamePlayHandler> level(h);
    b->onClick().addListener([level, fn] {
        if (level) (level.get()->*fn)();
    });
    return b;
}

game::ObjectiveManager* objectivePanel(GameObject* hud) {
    auto* holder = GameObject::create("ObjectiveManager");
    holder->transform()->setParent(hud->transform(), false);
    ui::rectTransformOf(holder)->stretch();
    auto* objective = holder->addComponent<game::ObjectiveManager>();
    auto* panel = UiLook::element(holder, "panel", {0.5f, 0.5f}, {820, 320});
    UiLook::dialogBackground(panel);
    auto* heading = UiLook::element(panel, "missionStatement", {0.5f, 1.f}, {760, 64}, {0, -50});
    objective->missionStatement =
        UiLook::label(heading, "missionStatementText", "", TextStyles::HeadingStyleA);
    // Every briefing is two or three lines: the panel is sized to them, with no empty band below.
    auto* text = UiLook::element(panel, "txt", {0.5f, 0.5f}, {740, 120}, {0, 10});
    objective->txt = UiLook::label(text, "txtText", "", TextStyles::ContentStyleA, ui::TextAnchor::UpperLeft);
    objective->txt->setHorizontalOverflow(ui::HorizontalWrap::Wrap);
    objective->txt->setFontSize(24);
    auto* ok = UiLook::button(panel, "ok", "OK", {0.5f, 0.f}, {220, 64}, {0, 54}, UiLook::confirmColor);
    engine::Ref<game::ObjectiveManager> o(objective);
    ok->onClick().addListener([o] {
        if (o) o->OnOkayClick();
    });
    panel->setActive(false);
    objective->panel = panel;
    return objective;
}

GameObject* objectiveArrow() {
    auto* root = common::objectiveArrow("ObjectiveArrow");
    auto* arrowScript = root->getComponent<game::ArrowScript>();
    arrowScript->fallbackTag = "MissionMarker"; // once the level is cleared: the city's missions
    arrowScript->isLive = [](GameObject* g) {
        if (auto* marker = g->getComponent<game::MissionMarker>()) return marker->open();
        if (auto* soldier = g->getComponent<game::Enemy>()) return !soldier->isDead;
        // a heavy opponent (or the turret of one that takes its hits) until it is destroyed
        if (auto* heavy = g->getComponentInChildren<game::MechEnemyAi>())
            return heavy->health.currentHealth > 0;
        return true;
    };
    return root;
}

} // namespace

namespace {

// The level controller with its soldier templates and the spawn points of every authored level.
game::GamePlayHandler* levelController(const LevelSceneParts& parts) {
    // the scene started on its own (not from the menu) plays the first level of the authored campaign
    if (!game::GameManager::Instance()) addCampaignRegistry(GameObject::create("GameManager"));
    auto* level = GameObject::create("GamePlayHandler")->addComponent<game::GamePlayHandler>();
    level->storePage = game::StoreLinks::loadShipped().gamePage();
    const SoldierSettings soldiers;
    for (const engine::Prefab& look : opponents::soldierTemplates())
        level->enemies.push_back(withMapDot(tunedSoldier(look, soldiers)));
    // shoppers on the sidewalks, caught between the police and the gang
    if (auto* city = parts.cityRoot->getComponent<city::City>()) opponents::spawnCivilians(*city, kCivilians);

    const game::GameData authored = authoredGameData();
    std::vector<int> counts;
    for (const auto& l : authored.data.levelModel)
        counts.push_back(l.totalEnemies);
    const auto places = levelSpawnPlaces(parts.cityRoot, counts);
    auto* positionsRoot = GameObject::create("LevelPositions");
    for (std::size_t n = 0; n < places.size(); ++n) {
        auto* entry = GameObject::create("LevelPositions " + std::to_string(n));
        entry->transform()->setParent(positionsRoot->transform(), false);
        auto* lp = entry->addComponent<game::LevelPositions>();
        for (std::size_t k = 0; k < places[n].size(); ++k) {
            auto* p = GameObject::create("Position " + std::to_string(k));
            p->transform()->setParent(entry->transform(), false);
            p->transform()->setPosition(places[n][k].position);
            p->transform()->setEulerAngles({0, places[n][k].yaw, 0});
            lp->positions.push_back(p->transform());
        }
        level->levelPositions.push_back(lp);
    }
    return level;
}

// The HUD's pause panel is the level's: its pause key and buttons, with restart and menu buttons.
void wirePause(const LevelSceneParts& parts, game::GamePlayHandler* level) {
    engine::Ref<game::GamePlayHandler> l(level);
    level->pausePanel = parts.pausePanel;
    if (parts.pauseButton)
        parts.pauseButton->onClick().addListener([l] {
            if (l && !l->anyPanelShown()) l->OnPause();
        });
    if (parts.resumeButton)
        parts.resumeButton->onClick().addListener([l] {
            if (l) l->OnResume();
        });
    if (parts.input)
        parts.input->onPause = [l] {
            if (l) l->TogglePause();
        };
    handlerButton(parts.pausePanel, "Restart", "RESTART", -250, &game::GamePlayHandler::Restart, level);
    handlerButton(parts.pausePanel, "Back", "MENU", 250, &game::GamePlayHandler::Back, level,
                  UiLook::cancelColor);
}

// The completion, failure, revive and rate-us panels.
std::vector<GameObject*> endPanels(GameObject* hud, game::GamePlayHandler* level) {
    // completion: a short countdown in front of the end-of-level ad, then the buttons
    auto* complete = common::modalPanel(hud, "levelCompletePanel", "LEVEL COMPLETE", {720, 400});
    common::panelBody(complete, "The district is safe again, officer.", {640, 120}, {0, 30});
    auto* wait = UiLook::element(complete, "adWait", {0.5f, 0.f}, {640, 90}, {0, 60});
    auto* waitText = UiLook::label(wait, "adWaitText", "3", TextStyles::HeadingStyleB);
    auto* adWait = complete->addComponent<game::LevelCompleteAdShowing>();
    adWait->panel = wait;
    adWait->showText = waitText;
    for (auto* b : {handlerButton(complete, "Back", "MENU", -230, &game::GamePlayHandler::Back, level,
                                  UiLook::cancelColor),
                    handlerButton(complete, "Restart", "REPLAY", 0, &game::GamePlayHandler::Restart, level),
                    handlerButton(complete, "Next", "NEXT", 230, &game::GamePlayHandler::Next, level,
                                  UiLook::confirmColor)})
        adWait->objButton.push_back(b->gameObject());
    level->levelCompletePanel = complete;

    auto* fail = common::modalPanel(hud, "levelFailPanel", "MISSION FAILED", {720, 360});
    common::panelBody(fail, "You went down, officer. The city still needs you.", {640, 110}, {0, 20});
    handlerButton(fail, "Back", "MENU", -130, &game::GamePlayHandler::Back, level, UiLook::cancelColor);
    handlerButton(fail, "Restart", "RETRY", 130, &game::GamePlayHandler::Restart, level,
                  UiLook::confirmColor);
    level->levelFailPanel = fail;

    auto* revive = common::modalPanel(hud, "rewardedVideoPanel", "REVIVE?", {720, 360});
    common::panelBody(revive, "Watch a short video to get back up with full armour.", {640, 110}, {0, 20});
    handlerButton(revive, "LaterClick", "NO THANKS", -130, &game::GamePlayHandler::LaterClick, level,
                  UiLook::cancelColor);
    handlerButton(revive, "WatchVideoClick", "WATCH", 130, &game::GamePlayHandler::WatchVideoClick, level,
                  UiLook::confirmColor);
    level->rewardedVideoPanel = revive;

    auto* rate = common::modalPanel(hud, "rateUS", "ENJOYING THE GAME?", {720, 360});
    common::panelBody(rate, "Tell other officers what you think: rate the game on the store.", {640, 110},
                      {0, 20});
    handlerButton(rate, "NotNow", "NOT NOW", -130, &game::GamePlayHandler::NotNow, level,
                  UiLook::cancelColor);
    handlerButton(rate, "RateUS", "RATE US", 130, &game::GamePlayHandler::RateUS, level,
                  UiLook::confirmColor);
    level->rateUS = rate;
    return {complete, fail, revive, rate};
}

} // namespace

void addLevelFlow(const LevelSceneParts& parts) {
    GameObject* hud = parts.hud;
    game::GamePlayHandler* level = levelController(parts);
    wirePause(parts, level);
    const std::vector<GameObject*> ends = endPanels(hud, level);
    game::ObjectiveManager* objectiveManager = objectivePanel(hud);
    GameObject* objective = objectiveManager->panel.get();

    // the countdown every 100 s of play, held back while any panel is up
    auto* timed = UiLook::element(hud, "CanvasforAdd", {0.5f, 1.f}, {460, 54}, {0, -130});
    timed->addComponent<ui::Image>()->setColor(ui::Color{0, 0, 0, 0.6f});
    auto* timedText = UiLook::label(timed, "TextforAdd", "", TextStyles::ContentStyleA);
    timed->setActive(false);
    auto* adTimer = level->gameObject()->addComponent<game::TimeBasedAddHandler>();
    adTimer->CanvasforAdd = timed;
    adTimer->TextforAdd = timedText;
    adTimer->UIs = {parts.pausePanel};
    adTimer->UIs.insert(adTimer->UIs.end(), ends.begin(), ends.end());
    adTimer->UIs.push_back(objective);

    // the enemies left, under the health bar
    auto* enemiesHolder = UiLook::element(hud, "enemiesLeft", {0.f, 1.f}, {300, 30}, {180, -128});
    auto* enemiesText = UiLook::label(enemiesHolder, "enemiesLeftText", "", TextStyles::HeadingStyleC,
                                      ui::TextAnchor::MiddleLeft);
    enemiesText->setFontSize(22);
    hud->addComponent<game::EnemiesLeftLabel>()->label = enemiesText;
    game::TextPlate::behind(enemiesText);

    objectiveArrow();

    // the pointer is free and the game does not take keys for play while a panel is up
    if (parts.cursor) {
        for (GameObject* p : ends)
            parts.cursor->panels.push_back(p);
        parts.cursor->panels.push_back(objective);
    }
    parts.pausePanel->transform()->setAsLastSibling();
    for (GameObject* p : ends)
        p->transform()->setAsLastSibling();
    objectiveManager->gameObject()->transform()->setAsLastSibling();
}

} // namespace content::campaign
