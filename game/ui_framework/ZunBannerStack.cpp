/*
 * Sizes and stacks the short banners once a frame, in the late update, so the texts set earlier in
 * that frame are the ones measured. Each pass drops from order_ the banners that went down,
 * appends those newly up, then walks order_ from top to bottom. Since order_ survives between
 * frames, a banner keeps its turn while others come and go.
 */
#include "game/ui_framework/ZunBannerStack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/ZUNUIPanel.h"

namespace game {

using namespace engine;

namespace {

bool up(ZUNUIPanel* p) {
    return p && p->gameObject()->activeInHierarchy() && p->messageState != ZUNMessageState::idle;
}

} // namespace

void ZunBannerStack::lateUpdate() {
    layout();
}

void ZunBannerStack::layout() {
    std::erase_if(order_, [](const Ref<ZUNUIPanel>& p) { return !up(p.get()); });
    for (auto& b : banners)
        if (up(b.get()) && std::find(order_.begin(), order_.end(), b) == order_.end()) order_.push_back(b);

    bool first = true;
    // With heights 50 and 70 and a gap of 8, the first plate sits at 0 and top becomes 25 - 58 =
    // -33, which puts the second at -33 - 35 = -68.
    float top = 0; // the next plate's top edge, from the banners' common centre
    for (auto& ref : order_) {
        ZUNUIPanel* panel = ref.get();
        Transform* plateTransform = panel->transform()->find("plate");
        GameObject* plate = plateTransform ? plateTransform->gameObject() : nullptr;
        ui::Text* text = panel->headingText.get();
        if (!plate || !text) continue;
        // one line if it fits the widest plate, else wrapped inside it
        text->setHorizontalOverflow(ui::HorizontalWrap::Overflow);
        glm::vec2 need = text->preferredSize();
        float width = need.x + 2 * padding;
        if (width > maxWidth) {
            width = maxWidth;
            text->setHorizontalOverflow(ui::HorizontalWrap::Wrap);
            ui::RectTransform* plateRect = ui::rectTransformOf(plate);
            // The new width has to be set before measuring again, as the wrapped text's height
            // depends on it.
            plateRect->setSizeDelta({width, plateRect->sizeDelta().y});
            need = text->preferredSize();
        }
        width = std::clamp(width, minWidth, maxWidth);
        const float height = std::max(minHeight, need.y + padding);
        ui::RectTransform* rt = ui::rectTransformOf(plate);
        rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->setSizeDelta({width, height});
        if (first) top = height / 2;
        first = false;
        rt->setAnchoredPosition({0, top - height / 2});
        top -= height + gap;
    }
}

} // namespace game
