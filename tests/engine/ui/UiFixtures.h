#pragma once
// Small builders for interface tests: a canvas and elements placed on it in reference units.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace uitest {

/// A root canvas on a screen of `screen` pixels with a fixed scale factor.
inline engine::ui::Canvas* makeCanvas(const std::string& name = "Canvas", glm::vec2 screen = {1000, 500},
                                      float scale = 1.f) {
    engine::ui::Canvas::setScreenSize(screen);
    auto* go = engine::GameObject::create(name);
    auto* canvas = go->addComponent<engine::ui::Canvas>();
    canvas->setScaleFactor(scale);
    return canvas;
}

/// An empty element under `parent`, anchored at `anchor` with a size and an offset.
inline engine::GameObject* makeElement(engine::GameObject* parent, const std::string& name,
                                       glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 size = {100, 100},
                                       glm::vec2 offset = {0, 0}) {
    auto* go = engine::GameObject::create(name);
    go->transform()->setParent(parent->transform(), false);
    engine::ui::rectTransformOf(go)->place(anchor, size, offset);
    return go;
}

/// An image element.
inline engine::ui::Image* makeImage(engine::GameObject* parent, const std::string& name,
                                    glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 size = {100, 100},
                                    glm::vec2 offset = {0, 0}) {
    return makeElement(parent, name, anchor, size, offset)->addComponent<engine::ui::Image>();
}

/// A button with an image, and a counter of its clicks.
inline engine::ui::Button* makeButton(engine::GameObject* parent, const std::string& name, int* clicks,
                                      glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 size = {100, 100},
                                      glm::vec2 offset = {0, 0}) {
    auto* img = makeImage(parent, name, anchor, size, offset);
    auto* b = img->gameObject()->addComponent<engine::ui::Button>();
    if (clicks) b->onClick().addListener([clicks] { ++*clicks; });
    return b;
}

/// A text element.
inline engine::ui::Text* makeText(engine::GameObject* parent, const std::string& name,
                                  const std::string& text = "", glm::vec2 size = {200, 40}) {
    auto* t = makeElement(parent, name, {0.5f, 0.5f}, size)->addComponent<engine::ui::Text>();
    t->setText(text);
    return t;
}

} // namespace uitest
