#pragma once
// Builders for message-panel tests: a canvas with a messaging system and panels with named parts.
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "tests/engine/ui/UiFixtures.h"

namespace paneltest {

/// What a test panel holds.
struct PanelParts {
    bool heading = true; ///< a "heading" text
    bool content = true; ///< a "content" text
    bool ok = false;     ///< an "ok" button
    bool close = false;  ///< a "close" button
};

/// A panel under `parent` with a group opacity and the asked-for parts.
inline game::ZUNUIPanel* makePanel(engine::GameObject* parent, const std::string& name,
                                   game::ZUNUIMessageType type = game::ZUNUIMessageType::onScreenMessage,
                                   PanelParts parts = {}, glm::vec2 size = {100, 50}) {
    auto* img = uitest::makeImage(parent, name, {0.5f, 0.5f}, size);
    auto* go = img->gameObject();
    go->addComponent<engine::ui::CanvasGroup>();
    auto* panel = go->addComponent<game::ZUNUIPanel>();
    panel->messageType = type;
    if (parts.heading) uitest::makeText(go, "heading");
    if (parts.content) uitest::makeText(go, "content");
    if (parts.ok) uitest::makeButton(go, "ok", nullptr, {0.25f, 0}, {30, 20});
    if (parts.close) uitest::makeButton(go, "close", nullptr, {0.75f, 0}, {30, 20});
    return panel;
}

/// A messaging canvas: root canvas on a 1000 x 500 screen with the messaging system.
inline game::ZunMessagingSystem* makeMessagingCanvas(float scale = 1.f) {
    auto* canvas = uitest::makeCanvas("MessagingCanvas", {1000, 500}, scale);
    return canvas->gameObject()->addComponent<game::ZunMessagingSystem>();
}

/// The text a panel's element shows.
inline std::string shown(const engine::Ref<engine::ui::Text>& t) {
    return t ? t->text() : "<none>";
}

} // namespace paneltest
