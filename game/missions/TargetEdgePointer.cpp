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

namespace game {

namespace {

// the plate's size in reference units
constexpr glm::vec2 kPlate{150.f, 44.f};
// under the HUD's panels (sorting order 10), like the banners
constexpr int kSortingOrder = 9;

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
    glm::vec2 dir;
    if (ahead > 0.1f) {
        const auto s = view->worldToScreenPoint(at, screen);
        if (!s) return hide();
        const glm::vec2 p(s->x, s->y);
        const glm::vec2 inset = screen * inViewInset;
        if (p.x >= inset.x && p.x <= screen.x - inset.x && p.y >= inset.y && p.y <= screen.y - inset.y)
            return hide(); // in view: the arrow in the street shows the way
        dir = p - centre;
    } else {
        // behind: the side to turn to, at the middle of that edge
        dir = glm::vec2(glm::dot(d, view->transform()->right()) >= 0 ? 1.f : -1.f, 0.f);
    }
    if (glm::length(dir) < 1e-4f) dir = {1, 0};

    // on the border of the screen less the plate, along the line from the middle
    const float scale = std::max(canvas->scaleFactor(), 1e-4f);
    const glm::vec2 half = glm::max(centre - (kPlate * 0.5f + glm::vec2(margin)) * scale, glm::vec2(1.f));
    const float t = std::min(std::abs(dir.x) > 1e-4f ? half.x / std::abs(dir.x) : 1e9f,
                             std::abs(dir.y) > 1e-4f ? half.y / std::abs(dir.y) : 1e9f);
    const glm::vec2 spot = centre + dir * t;
    const bool sideways = std::abs(dir.x) * half.y >= std::abs(dir.y) * half.x;
    const int metres = static_cast<int>(std::lround(glm::length(glm::vec2(d.x, d.z))));
    const std::string distance = std::to_string(metres) + " m";
    std::string text;
    if (sideways)
        text = dir.x < 0 ? "\u25C0 " + distance : distance + " \u25B6";
    else
        text = (dir.y > 0 ? "\u25B2 " : "\u25BC ") + distance;
    label_->setText(text);
    plate_->setActive(true);
    engine::ui::rectTransformOf(plate_.get())->setAnchoredPosition(spot / scale);
}

} // namespace game
