#include "app/StateReport.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/video/FullScreenVideo.h"
#include "game/ai/ChaseVehicle.h"
#include "game/ai/Enemy.h"
#include "game/ai/MechEnemyAi.h"
#include "game/data/GameManager.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/TimeScript.h"
#include "game/gameplay/garage/EnemyCarHealthSystem.h"
#include "game/gameplay/garage/PlayerCarHealth.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "game/missions/ArrowScript.h"
#include "game/missions/CapturePoint.h"
#include "game/missions/MegaMissionManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionMarker.h"
#include "game/missions/SemiMission.h"
#include "game/ui_framework/ZUNUIPanel.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "kits/ads/AdsService.h"
#include "kits/shooter/ThirdPersonController.h"

namespace app {

namespace {

// What kind of panel an object is, or empty: a canvas, or a component that names itself a panel
// (message panels and the game's other panels).
std::string panelKind(const engine::GameObject* o) {
    // The canvas test comes first, so an object with both a canvas and a panel component is
    // reported as "canvas".
    if (o->getComponent<engine::ui::Canvas>()) return "canvas";
    for (const auto& c : o->components()) {
        if (c->isDestroyed()) continue;
        const engine::Component& component = *c;
        // typeid on a reference to a polymorphic object yields its runtime type, so this is the
        // name of the derived class and not of Component.
        std::string n = engine::bareTypeName(typeid(component));
        // The length test must come first: size() is unsigned, so size() - 5 would wrap round for
        // a shorter name. For "MessagePanel" (12 letters) the comparison starts at 7 and matches.
        if (n.size() >= 5 && n.compare(n.size() - 5, 5, "Panel") == 0) return n;
    }
    return {};
}

const char* operationName(kits::ads::AdOperation op) {
    using Op = kits::ads::AdOperation;
    switch (op) {
    case Op::Initialize:
        return "initialize";
    case Op::ShowBanner:
        return "showBanner";
    case Op::HideBanner:
        return "hideBanner";
    case Op::ShowInterstitial:
        return "showInterstitial";
    case Op::InterstitialAvailable:
        return "interstitialAvailable";
    case Op::RewardedVideoAvailable:
        return "rewardedVideoAvailable";
    case Op::LoadRewardedVideo:
        return "loadRewardedVideo";
    case Op::ShowRewardedVideo:
        return "showRewardedVideo";
    case Op::CloseAd:
        return "closeAd";
    }
    // Reached for a value outside the listed enumerators. Without a default case, a compiler can
    // warn when a new operation is not handled above.
    return "unknown";
}

nlohmann::ordered_json xyz(const glm::vec3& p) {
    return {p.x, p.y, p.z};
}

// The form the player plays now: its kind, where it is, how fast it goes and its health; null outside play.
nlohmann::ordered_json playerReport() {
    std::string form;
    engine::GameObject* body = nullptr;
    if (auto* m = game::PlayerStateManager::Instance(); m && m->currentPlayer) {
        body = m->currentPlayer.get();
        const auto state = m->currentState();
        form = state == game::PlayerState::BIKE         ? "bike"
               : state == game::PlayerState::FLYINGBIKE ? "flying bike"
                                                        : "robot";
    } else if (auto* g = game::PlayerManager::Instance(); g && g->currentPlayer) {
        body = g->currentPlayer->gameObject();
        form = g->carActive() ? "car" : "robot";
    }
    if (!body) return nullptr;
    const glm::vec3 at = body->transform()->position();
    float speed = 0, health = 0, maxHealth = 0;
    if (auto* c = body->getComponent<kits::shooter::ThirdPersonController>()) {
        speed = c->speed();
        health = c->currentHealth;
        maxHealth = c->maxHealth;
    } else {
        if (auto* rb = body->getComponent<engine::Rigidbody>()) speed = glm::length(rb->velocity());
        if (auto* h = body->getComponent<game::PlayerHealthBike>()) {
            health = h->currentHealth;
            maxHealth = h->startingHealth;
        } else if (auto* car = body->getComponent<game::PlayerCarHealth>()) {
            health = static_cast<float>(car->health.currentHealth);
            maxHealth = static_cast<float>(car->health.totalHealth);
        }
    }
    // headings in degrees about the vertical, 0 along +z and 90 along +x: the form's and the view's (a
    // robot walks and aims where the view looks)
    const auto yaw = [](glm::vec3 f) { return glm::degrees(std::atan2(f.x, f.z)); };
    nlohmann::ordered_json view = nullptr;
    if (const engine::Camera* camera = engine::Camera::main()) {
        const glm::vec3 f = camera->transform()->forward();
        view = {{"position", xyz(camera->transform()->position())},
                {"heading", yaw(f)},
                {"pitch", glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f)))}};
    }
    return {{"form", form},           {"position", xyz(at)}, {"heading", yaw(body->transform()->forward())},
            {"speed", speed},         {"health", health},    {"maxHealth", maxHealth},
            {"view", std::move(view)}};
}

// The city mission running now, or null.
game::SemiMission* runningMission() {
    auto* mega = game::MegaMissionManager::megaMission();
    return mega ? mega->runningMission() : nullptr;
}

bool inRun(const game::SemiMission* mission, const engine::GameObject* o) {
    if (!mission) return false;
    return std::any_of(mission->temp.begin(), mission->temp.end(),
                       [o](const engine::Ref<engine::GameObject>& t) { return t.get() == o; });
}

// Everyone fighting the player now, in hierarchy order: soldiers, mechs, guns and gunboats still alive, the
// garage's enemy cars on the streets, and the cars a running chase is after. A gun's turret is named by
// its path ("AAGun1/turret"), which `send` takes as well.
nlohmann::ordered_json opponentsReport() {
    const game::SemiMission* mission = runningMission();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const auto add = [&](const engine::GameObject* o, const char* kind, int health, int maxHealth) {
        list.push_back({{"name", objectPath(o)},
                        {"kind", kind},
                        {"position", xyz(o->transform()->position())},
                        {"health", health},
                        {"maxHealth", maxHealth},
                        {"mission", inRun(mission, o)}});
    };
    engine::World::get().forEachObject(
        [&](engine::GameObject* o) {
            if (!o->activeInHierarchy()) return false;
            if (auto* soldier = o->getComponent<game::Enemy>()) {
                if (!soldier->isDead) add(o, "soldier", soldier->currentHealth, soldier->totalHealth);
            } else if (auto* heavy = o->getComponent<game::MechEnemyAi>()) {
                const char* kind = heavy->modelType == game::ModelType::mech         ? "mech"
                                   : heavy->modelType == game::ModelType::battleship ? "gunboat"
                                                                                     : "gun";
                if (heavy->health.currentHealth > 0)
                    add(o, kind, heavy->health.currentHealth, heavy->health.totalHealth);
            } else if (auto* car = o->getComponent<game::EnemyCarHealthSystem>()) {
                if (car->health.currentHealth > 0)
                    add(o, "enemy car", car->health.currentHealth, car->health.totalHealth);
            } else if (auto* chased = o->getComponent<game::ChaseVehicle>()) {
                if (inRun(mission, o) && !chased->wrecked())
                    add(o, "chase car", chased->health.currentHealth, chased->health.totalHealth);
            }
            return true;
        },
        false);
    return list;
}

// Where the running mission sends the player (what the objective arrow points at during it), with the hold
// of a point to capture; null for nowhere.
nlohmann::ordered_json missionGoal(const game::SemiMission& mission, const glm::vec3& from) {
    const engine::GameObject* goal = mission.goal(from);
    if (!goal) return nullptr;
    nlohmann::ordered_json j = {{"name", objectPath(goal)}, {"position", xyz(goal->transform()->position())}};
    if (const auto* point = goal->getComponent<game::CapturePoint>()) {
        j["radius"] = point->radius;
        j["held"] = point->held();
        j["holdSeconds"] = point->holdSeconds;
    }
    return j;
}

// The city mission running now: its kind, name and heading, what the right edge shows of its progress,
// its countdown, how many of its opponents are left and where to go; null when none runs.
nlohmann::ordered_json missionReport(const nlohmann::ordered_json& player) {
    const game::SemiMission* mission = runningMission();
    if (!mission) return nullptr;
    nlohmann::ordered_json j;
    j["kind"] = mission->missionType;
    j["name"] = mission->gameObject()->name();
    j["heading"] = mission->startHeading;
    nlohmann::ordered_json progress = nullptr;
    if (auto* messages = game::ZunMessagingSystem::Instance())
        if (auto* edge = messages->registeredPanel("EdgeMessageRight");
            edge && edge->gameObject()->activeInHierarchy() && edge->headingText)
            progress = edge->headingText->text();
    j["progress"] = std::move(progress);
    nlohmann::ordered_json countdown = nullptr;
    if (const auto* clock = game::TimeScript::instance();
        mission->hasTimeLimit && clock && clock->gameObject()->activeInHierarchy() && clock->timerText)
        countdown = clock->timerText->text();
    j["countdown"] = std::move(countdown);
    const auto left =
        std::count_if(mission->temp.begin(), mission->temp.end(),
                      [](const engine::Ref<engine::GameObject>& t) { return t && t->activeInHierarchy(); });
    j["opponents"] = mission->spawnedCount();
    j["opponentsLeft"] = left;
    glm::vec3 from(0.f);
    if (player.is_object()) from = {player["position"][0], player["position"][1], player["position"][2]};
    j["goal"] = missionGoal(*mission, from);
    return j;
}

// The city's mission markers: the kind each starts, where it stands and whether it takes a start now.
nlohmann::ordered_json markersReport() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto* marker : engine::findObjectsOfType<game::MissionMarker>())
        list.push_back({{"kind", marker->missionType},
                        {"position", xyz(marker->transform()->position())},
                        {"open", marker->open()}});
    return list;
}

// What the objective arrow points at now; null when it points at nothing (or there is no arrow).
nlohmann::ordered_json objectiveReport() {
    for (auto* arrow : engine::findObjectsOfType<game::ArrowScript>())
        if (const engine::GameObject* t = arrow->target.get())
            return {{"target", objectPath(t)}, {"position", xyz(t->transform()->position())}};
    return nullptr;
}

} // namespace

std::string objectPath(const engine::GameObject* object) {
    std::string path = object->name();
    // Climbs to the root and puts each parent in front: "Label", then "Panel/Label", then
    // "Canvas/Panel/Label". The object itself must not be null.
    for (auto* p = object->parentObject(); p; p = p->parentObject())
        path = p->name() + "/" + path;
    return path;
}

nlohmann::ordered_json stateReport(const std::string& frontEnd, const engine::RecordingAudioBackend* sounds) {
    nlohmann::ordered_json j;
    j["frontEnd"] = frontEnd;
    j["scene"] = engine::SceneManager::getActiveScene().name;
    j["timeScale"] = engine::Time::timeScale();
    j["videoPlaying"] = engine::video::FullScreenVideo::isPlaying();
    nlohmann::ordered_json panels = nlohmann::ordered_json::array();
    engine::World::get().forEachObject(
        [&](engine::GameObject* o) {
            if (!o->activeInHierarchy()) return false;
            std::string kind = panelKind(o);
            if (kind.empty()) return true;
            nlohmann::ordered_json p;
            p["path"] = objectPath(o);
            p["kind"] = kind;
            nlohmann::ordered_json texts = nlohmann::ordered_json::array();
            for (auto* t : o->getComponentsInChildren<engine::ui::Text>()) {
                if (!t->isActiveAndEnabled()) continue;
                texts.push_back({{"path", objectPath(t->gameObject())}, {"text", t->text()}});
            }
            p["texts"] = std::move(texts);
            panels.push_back(std::move(p));
            return true;
        },
        false);
    j["panels"] = std::move(panels);
    j["prefs"] = engine::PlayerPrefs::keys();
    if (sounds) j["sounds"] = sounds->playedClips();
    j["player"] = playerReport();
    j["opponents"] = opponentsReport();
    j["mission"] = missionReport(j["player"]);
    j["markers"] = markersReport();
    j["objective"] = objectiveReport();
    // the choices the campaign menus carry into play
    if (auto* registry = game::GameManager::Instance())
        j["campaign"] = {{"chapterNo", registry->chapterNo},
                         {"levelNo", registry->levelNo},
                         {"selectedRoot", registry->selectedRoot},
                         {"bikeSelected", registry->bikeSelected}};
    // what the game asked of the ads service, oldest first
    if (const auto* ads = kits::ads::AdsService::instance()) {
        nlohmann::ordered_json journal = nlohmann::ordered_json::array();
        for (const auto& call : ads->journal())
            journal.push_back({{"operation", operationName(call.operation)},
                               {"placement", call.placement},
                               {"result", call.result}});
        j["ads"] = std::move(journal);
    }
    return j;
}

} // namespace app
