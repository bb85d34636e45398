/*
 * Listens to the link label while enabled and turns each clicked name into an opened address.
 */
#include "game/services/HrefManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/services/HrefText.h"

namespace game {

void HrefManager::onEnable() {
    // Without a label on the object nothing is subscribed.
    if (HrefText* text = getComponent<HrefText>())
        clicks_ = text->onHrefClick.subscribe([this](const std::string& name) { OnHrefClick(name); });
}

void HrefManager::onDisable() {
    clicks_.reset();
}

void HrefManager::OnHrefClick(const std::string& hrefName) {
    engine::Log::info("Click on the " + hrefName);
    // With duplicate names the earlier entry wins; an unknown name is only logged.
    for (const auto& link : hyperLinkDetails) {
        if (link.hyperlinkName == hrefName) {
            engine::Application::openURL(link.hyperlinkURL);
            return;
        }
    }
}

} // namespace game
