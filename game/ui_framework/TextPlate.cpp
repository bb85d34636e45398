/*
 * Backs a label with an image on its parent and resizes that image every late update. The first
 * fit with visible text records the edge to hold, and later fits work the position out from it.
 */
#include "game/ui_framework/TextPlate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

using namespace engine;

TextPlate* TextPlate::behind(ui::Text* label, ui::Color colour) {
    GameObject* holder = label->gameObject()->parentObject();
    if (!holder) holder = label->gameObject();
    auto* plate = holder->getComponent<ui::Image>();
    if (!plate) plate = holder->addComponent<ui::Image>();
    plate->setColor(colour);
    plate->setRaycastTarget(false);
    if (holder != label->gameObject()) ui::rectTransformOf(label->gameObject())->stretch(10, 0, 10, 0);
    label->setHorizontalOverflow(ui::HorizontalWrap::Overflow); // one line: the plate follows its length
    auto* fitter = holder->addComponent<TextPlate>();
    fitter->text = label;
    fitter->plate = plate;
    return fitter;
}

void TextPlate::lateUpdate() {
    fit();
}

void TextPlate::fit() {
    ui::Text* t = text.get();
    ui::Image* img = plate.get();
    if (!t || !img) return;
    // The plate sits on the holder, which can stay active while the label is switched off, so the
    // label's own state is checked as well.
    const bool empty = t->text().empty() || !t->gameObject()->activeInHierarchy();
    img->setEnabled(!empty);
    if (empty) return;
    ui::RectTransform* rt = ui::rectTransformOf(gameObject());
    // the side the text is aligned to stays where the scene put it
    const int column = static_cast<int>(t->alignment()) % 3; // 0 left, 1 centre, 2 right
    const float keep = column == 0 ? 0.f : column == 1 ? 0.5f : 1.f;
    const glm::vec2 size = rt->sizeDelta();
    // Taken once, before the size below is overwritten. With pivot x 0.5, x 100, width 200 and
    // left alignment the edge is 100 - 0.5 * 200 = 0; a later width of 120 gives x = 0 + 0.5 * 120
    // = 60, so the left edge is still at 0.
    if (!placed_) {
        anchorEdge_ = rt->anchoredPosition().x + (keep - rt->pivot().x) * size.x;
        placed_ = true;
    }
    const glm::vec2 need = t->preferredSize();
    const float width = need.x + 2 * padding;
    rt->setSizeDelta({width, std::max(size.y, need.y + padding)});
    rt->setAnchoredPosition({anchorEdge_ - (keep - rt->pivot().x) * width, rt->anchoredPosition().y});
}

} // namespace game
