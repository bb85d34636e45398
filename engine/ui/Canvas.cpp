/*
 * Works out how many screen pixels a reference unit takes and writes the result into the root
 * object's transform and rectangle. Setters store a sanitised value and call `refresh`, which
 * compares screen size and scale with those last applied and lays out the tree only when they
 * differ. Enabled canvases register themselves in a class-wide list, which a change of screen size
 * walks.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
ClassWide<std::vector<Ref<Canvas>>>& registry() {
    static ClassWide<std::vector<Ref<Canvas>>> list;
    return list;
}

ClassWide<glm::vec2>& screen() {
    static ClassWide<glm::vec2> s([] { return glm::vec2(1280.f, 720.f); });
    return s;
}
} // namespace

glm::vec2 Canvas::screenSize() {
    return screen().get();
}

void Canvas::setScreenSize(glm::vec2 pixels) {
    // Sizes below one pixel are raised to 1, so `scaleFactor` does not take the logarithm of zero.
    pixels = glm::max(pixels, glm::vec2(1.f));
    if (pixels == screen().get()) return;
    // Stored before the loop because `refresh` reads it back through `screenSize`.
    screen() = pixels;
    for (Canvas* c : enabledCanvases())
        c->refresh();
}

void Canvas::setScaleMode(CanvasScaleMode m) {
    scaleMode_ = m;
    refresh();
}

void Canvas::setReferenceResolution(glm::vec2 r) {
    referenceResolution_ = glm::max(r, glm::vec2(1.f));
    refresh();
}

void Canvas::setMatchWidthOrHeight(float m) {
    match_ = glm::clamp(m, 0.f, 1.f);
    refresh();
}

void Canvas::setScaleFactor(float s) {
    manualScale_ = s > 0 ? s : 1.f;
    refresh();
}

float Canvas::scaleFactor() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return manualScale_;
    glm::vec2 s = screenSize();
    // blend logarithmically so that width and height weigh alike
    float lw = std::log2(s.x / referenceResolution_.x);
    float lh = std::log2(s.y / referenceResolution_.y);
    // A 1600 x 600 screen against 800 x 600 gives lw = 1 and lh = 0: match 0 yields 2, match 1
    // yields 1, and match 0.5 yields about 1.41.
    return std::pow(2.f, lw + (lh - lw) * match_);
}

Rect Canvas::pixelRect() const {
    glm::vec2 s = screenSize();
    return {0, 0, s.x, s.y};
}

bool Canvas::isRootCanvas() const {
    return transform() && transform()->parent() == nullptr;
}

RectTransform* Canvas::rectTransform() const {
    return rectTransformOf(gameObject());
}

void Canvas::awake() {
    UiSystem::ensure();
    refresh(true);
}

void Canvas::onEnable() {
    registry()->push_back(Ref<Canvas>(this));
    refresh();
}

void Canvas::onDisable() {
    std::erase_if(*registry(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

// The result is a separate list, so a canvas enabled or disabled while a caller loops does not
// disturb the iteration.
std::vector<Canvas*> Canvas::enabledCanvases() {
    std::vector<Canvas*> out;
    for (const auto& c : *registry())
        if (Canvas* live = c.get()) out.push_back(live);
    return out;
}

void Canvas::refresh(bool force) {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    float s = scaleFactor();
    glm::vec2 px = screenSize();
    // A rectangle not yet marked as driven is placed even when size and scale are unchanged.
    if (!force && rt->drivenByCanvas_ && px == appliedSize_ && s == appliedScale_) return;
    appliedSize_ = px;
    appliedScale_ = s;
    rt->drivenByCanvas_ = true;
    // A 1280 x 720 screen at scale 2 gives a 640 x 360 rectangle; the local scale set below brings
    // it back to pixels.
    rt->drivenSize_ = px / s;
    rt->anchorMin_ = rt->anchorMax_ = {0, 0};
    rt->pivot_ = {0, 0};
    rt->sizeDelta_ = rt->drivenSize_;
    transform()->setLocalPosition({0, 0, 0});
    transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
    transform()->setLocalScale({s, s, 1});
    rt->layoutChildren();
}

} // namespace engine::ui
