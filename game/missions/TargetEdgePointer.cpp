#include "game/missions/TargetEdgePointer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/missions/ArrowScript.h"
#include "game/ui_framework/UiLook.h"
#include "kits/minimap/MinimapView.h"

namespace game {

namespace {

// the plate's size in reference units
constexpr glm::vec2 kPlate{150.f, 44.f};
// under the HUD's panels (sorting order 10), like the banners
constexpr int kSortingOrder = 9;
// the band of the screen's height the plate stays in: clear of the HUD's top row and the key hints
constexpr float kLowest = 0.2f, kHighest = 0.72f;

} // namespace

void TargetEdgePointer::awake() {
    arrow_ = getComponent<ArrowScript>();
    auto* root = engine::GameObject::create("targetEdgePointer");
    auto* canvas = root->addComponent<engine::ui::Canvas>();
    canvas->setScaleMode(engine::ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortingOrder(kSortingOrder);
    auto* plate = UiLook::element(root, "edgePointer", {0.f, 0.f}, kPlate);
    auto* face = plate->addComponent<engine::ui::Image>();
    face->setColor(engine::ui::rgba8(12, 24, 48, 210));
    face->setRaycastTarget(false); // never catches touches meant for the game
    auto* border = plate->addComponent<engine::ui::Outline>();
    border->effectColor = UiLook::accentColor;
    border->effectDistance = {2, -2};
    auto* label = UiLook::label(plate, "edgePointerText", "", TextStyles::ContentStyleA);
    label->setFontSize(24);
    label->setColor(UiLook::accentColor);
    plate->setActive(false);
    canvas_ = root;
    plate_ = plate;
    label_ = label;
}

void TargetEdgePointer::onDestroy() {
    if (auto* c = canvas_.get()) engine::destroy(c);
}

bool TargetEdgePointer::showing() const {
    return plate_ && plate_->activeSelf();
}

std::string TargetEdgePointer::text() const {
    return showing() && label_ ? label_->text() : std::string();
}

glm::vec2 TargetEdgePointer::screenPosition() const {
    if (!plate_) return glm::vec2(0.f);
    return engine::ui::rectTransformOf(plate_.get())->worldRect().center();
}

void TargetEdgePointer::hide() {
    if (auto* p = plate_.get()) p->setActive(false);
}

void TargetEdgePointer::lateUpdate() {
    const ArrowScript* arrow = arrow_.get();
    engine::GameObject* target = arrow ? arrow->target.get() : nullptr;
    const engine::Camera* view = engine::Camera::main();
    auto* canvas = canvas_ ? canvas_->getComponent<engine::ui::Canvas>() : nullptr;
    if (!target || !target->activeInHierarchy() || !view || !canvas || !plate_ || !label_) return hide();

    const glm::vec2 screen = engine::ui::Canvas::screenSize();
    const glm::vec3 eye = view->transform()->position();
    const glm::vec3 at = target->transform()->position();
    const glm::vec3 d = at - eye;
    const float ahead = glm::dot(d, view->transform()->forward());
    const glm::vec2 centre = screen * 0.5f;
    const float scale = std::max(canvas->scaleFactor(), 1e-4f);
    const glm::vec2 plate = kPlate * 0.5f * scale;
    // the side to turn to, and how high on that edge: level with the target while it is ahead (off the side
    // of the view), half-way up while it is behind; between the HUD's top row and the key hints at the foot
    bool right = glm::dot(d, view->transform()->right()) >= 0;
    float y = centre.y;
    if (ahead > 0.1f) {
        const auto s = view->worldToScreenPoint(at, screen);
        if (!s) return hide();
        const float inset = screen.x * inViewInset;
        // ahead and within the view's width (above or below it too): the arrow in the street shows the way
        if (s->x >= inset && s->x <= screen.x - inset) return hide();
        right = s->x > centre.x;
        y = s->y;
    }
    glm::vec2 spot(right ? screen.x - plate.x - margin * scale : plate.x + margin * scale,
                   std::clamp(y, screen.y * kLowest, screen.y * kHighest));
    // never over the corner map: below it, or above it when there is no room below
    if (const auto* map = kits::minimap::MinimapView::current())
        if (const auto* mapCamera = map->getComponent<engine::Camera>();
            mapCamera && mapCamera->isActiveAndEnabled()) {
            const glm::vec4 r = mapCamera->rect();
            const glm::vec2 lo = glm::vec2(r.x, r.y) * screen, hi = lo + glm::vec2(r.z, r.w) * screen;
            if (spot.x + plate.x > lo.x && spot.x - plate.x < hi.x && spot.y + plate.y > lo.y &&
                spot.y - plate.y < hi.y) {
                const float below = lo.y - plate.y - margin * scale;
                spot.y = below >= plate.y ? below : hi.y + plate.y + margin * scale;
            }
        }
    const int metres = static_cast<int>(std::lround(glm::length(glm::vec2(d.x, d.z))));
    const std::string distance = std::to_string(metres) + " m";
    const std::string text = right ? distance + " \u25B6" : "\u25C0 " + distance;
    label_->setText(text);
    plate_->setActive(true);
    engine::ui::rectTransformOf(plate_.get())->setAnchoredPosition(spot / scale);
}

} // namespace game
