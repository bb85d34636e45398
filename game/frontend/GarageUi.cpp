/*
 * Gives the garage screens one guarded way to reach the game's singletons. Each call looks the
 * instance up afresh and does nothing, or returns none or 0, when it is absent, so screens can
 * call these helpers without checking first. The coin helpers build on state(), and the shortage
 * question builds on message().
 */
#include "game/frontend/GarageUi.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GlobalGiftManager.h"
#include "game/services/GlobalSoundManager.h"
#include "game/services/ZunAnalyticsManager.h"
#include "game/ui_framework/ZunMessagingSystem.h"

namespace game {

void GarageUi::setActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

GameStateController* GarageUi::state() {
    auto* manager = GlobalGameManager::Instance();
    // Two steps can fail here: the manager may not exist, or its reference may be empty. Callers
    // have to test the result either way.
    return manager ? manager->gameStateController.get() : nullptr;
}

CarFactory* GarageUi::cars() {
    auto* manager = GlobalGameManager::Instance();
    return manager ? manager->carFactory.get() : nullptr;
}

RobotFactory* GarageUi::robots() {
    auto* manager = GlobalGameManager::Instance();
    return manager ? manager->robotFactory.get() : nullptr;
}

LevelFactory* GarageUi::levels() {
    auto* manager = GlobalGameManager::Instance();
    return manager ? manager->levelFactory.get() : nullptr;
}

std::int32_t GarageUi::coins() {
    auto* s = state();
    return s ? s->getCurrentCoins() : 0;
}

void GarageUi::addCoins(std::int32_t delta) {
    if (auto* s = state()) s->addToCoins(delta);
}

// The clip is passed as a pointer to member, so a caller can name it without holding the player;
// it is read from the instance only once that is known to exist.
void GarageUi::playVoice(std::shared_ptr<engine::AudioClip> GlobalSoundManager::*clip) {
    if (auto* sound = GlobalSoundManager::Instance()) sound->playThisEffect(sound->*clip);
}

void GarageUi::report(const std::string& eventName, const std::string& parameterName,
                      const std::string& value) {
    if (auto* analytics = ZunAnalyticsManager::Instance())
        analytics->ReportGeneralEvent(eventName, parameterName, value);
}

void GarageUi::report(const std::string& eventName, const std::string& parameterName, std::int32_t value) {
    if (auto* analytics = ZunAnalyticsManager::Instance())
        analytics->ReportGeneralEvent(eventName, parameterName, value);
}

void GarageUi::message(const std::string& panel, const std::string& header, const std::string& content,
                       int turnOffTime, std::function<void(bool)> answer) {
    if (auto* messaging = ZunMessagingSystem::Instance())
        messaging->showPanel(panel, nullptr, header, content, turnOffTime, ShowAnimationType::none,
                             std::move(answer), 0, false);
}

void GarageUi::notEnoughMoney(const std::string& content) {
    // The answer's value is ignored, so the gift overlay opens whichever way the question is
    // answered. It gets no callback, as nothing here waits for the outcome.
    message("OnScreenMessageCenterQ", "NOT ENOUGH MONEY", content, -1, [](bool) {
        if (auto* gifts = GlobalGiftManager::Instance()) gifts->initGiftSystemAndGiveGift(0, false, nullptr);
    });
}

// Only spaces are trimmed, not tabs: " 12 " gives 12 and "-1" gives -1. A leading plus sign gives
// none, because from_chars does not accept one.
std::optional<std::int32_t> GarageUi::parseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12a" would pass as 12 without
    // the check on end. Empty text and numbers beyond 32 bits give none as well.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

} // namespace game
