/*
 * Small helpers that assemble the garage's interface: flat images, filling layers, canvases,
 * sprites from picture files and sound sources. Those that take an object add a component to it or
 * a new child under it, and return the result for further set-up.
 */
#include "content/garage/GarageUiParts.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace content::garage {

namespace ui = engine::ui;

ui::Image* plate(engine::GameObject* object, ui::Color colour) {
    auto* img = object->addComponent<ui::Image>();
    img->setColor(colour);
    // Without this the plate would take pointer hits meant for elements behind it.
    img->setRaycastTarget(false);
    return img;
}

engine::GameObject* layer(engine::GameObject* parent, const std::string& name) {
    auto* o = engine::GameObject::create(name);
    o->transform()->setParent(parent->transform(), false);
    ui::rectTransformOf(o)->stretch();
    return o;
}

ui::Canvas* garageCanvas(engine::GameObject* object, int sortingOrder) {
    auto* canvas = object->addComponent<ui::Canvas>();
    canvas->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    // Halfway between matching width and matching height, so both count when the screen is not
    // 16:9.
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortingOrder(sortingOrder);
    return canvas;
}

std::shared_ptr<ui::Sprite> pictureSprite(const std::string& file) {
    auto picture = engine::ImageDecoder::decodeFile(engine::Application::dataPath() / file);
    // Callers must check for null before using the sprite.
    if (!picture) return nullptr;
    auto sprite = std::make_shared<ui::Sprite>();
    sprite->name = file;
    sprite->picture = std::make_shared<engine::Picture>(std::move(*picture));
    return sprite;
}

engine::AudioSource* childSource(engine::GameObject* holder, const char* name) {
    // A separate child per call lets one holder carry several independent sources.
    auto* o = engine::GameObject::create(name);
    o->transform()->setParent(holder->transform(), false);
    return o->addComponent<engine::AudioSource>();
}

} // namespace content::garage
