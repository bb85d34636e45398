/*
 * Builds a bar as a small tree of interface objects: a row holds a caption box on the left and a
 * track on the right, and the fill sits inside the track. Nothing is kept here; the caller gets
 * the fill image, empty at first, and sets its fill amount itself.
 */
#include "game/frontend/StatBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/UiLook.h"

namespace game {

using namespace engine;

ui::Image* StatBar::build(GameObject* parent, const std::string& name, const std::string& caption,
                          glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    GameObject* row = UiLook::element(parent, name + " row", anchor, size, offset);
    // The caption takes 42% of the row and the track the rest: a row 200 wide gives 84 and 116.
    const float captionWidth = size.x * 0.42f;
    GameObject* captionBox =
        UiLook::element(row, name + " caption", {0, 0.5f}, {captionWidth, size.y}, {captionWidth / 2, 0});
    auto* text = UiLook::label(captionBox, name + " label", caption, TextStyles::ContentStyleA,
                               ui::TextAnchor::MiddleLeft);
    ui::rectTransformOf(text->gameObject())->stretch(0, 0, 0, 0);
    // Caps the text at 60% of the row height; a row 26 high gives 15, as the cast drops the
    // fraction.
    text->setFontSize(std::min(text->fontSize(), static_cast<int>(size.y * 0.6f)));
    text->setHorizontalOverflow(ui::HorizontalWrap::Overflow);

    const glm::vec2 trackSize(size.x - captionWidth, size.y * 0.5f);
    GameObject* track = UiLook::element(row, name + " track", {1, 0.5f}, trackSize, {-trackSize.x / 2, 0});
    auto* trackImage = track->addComponent<ui::Image>();
    trackImage->setColor(ui::rgba8(8, 14, 28, 255));
    trackImage->setRaycastTarget(false);

    auto* fillObject = GameObject::create(name);
    fillObject->transform()->setParent(track->transform(), false);
    // The inset of 2 leaves the dark track visible as a border around the fill.
    ui::rectTransformOf(fillObject)->stretch(2, 2, 2, 2);
    auto* fill = fillObject->addComponent<ui::Image>();
    fill->setColor(UiLook::accentColor);
    fill->setType(ui::ImageType::Filled);
    fill->setFillMethod(ui::FillMethod::Horizontal);
    fill->setFillOrigin(0);
    fill->setFillAmount(0);
    fill->setRaycastTarget(false);
    return fill;
}

} // namespace game
