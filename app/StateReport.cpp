#include "app/StateReport.h"

#include <algorithm>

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
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/video/FullScreenVideo.h"
#include "game/data/GameManager.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/garage/PlayerCarHealth.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "kits/ads/AdsService.h"
#include "kits/shooter/ThirdPersonController.h"

namespace app {

namespace {

// What kind of panel an object is, or empty: a canvas, or a component that names itself a panel
// (message panels and the game's other panels).
std::string panelKind(const engine::GameObject* o) {
    if (o->getComponent<engine::ui::Canvas>()) return "canvas";
    for (const auto& c : o->components()) {
        if (c->isDestroyed()) continue;
        const engine::Component& component = *c;
        std::string n = engine::bareTypeName(typeid(component));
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
    return "unknown";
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
    return {{"form", form},
            {"position", {at.x, at.y, at.z}},
            {"speed", speed},
            {"health", health},
            {"maxHealth", maxHealth}};
}

} // namespace

std::string objectPath(const engine::GameObject* object) {
    std::string path = object->name();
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
