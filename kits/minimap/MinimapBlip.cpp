/*
 * Marks an object on the map with a dot and, while that object is out of range, a distance label.
 * Each late update asks the current map view where the dot belongs, places and scales it, then
 * passes the result to showDistance(). The dot is a child of the object, but the label hangs on
 * the view's shared canvas, so it has to be hidden and destroyed explicitly. Without a current
 * view the dot simply stays over its object and no label shows.
 */
#include "kits/minimap/MinimapBlip.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "kits/minimap/MinimapView.h"

namespace kits::minimap {

namespace {
const glm::vec2 kLabelSize{64, 18}; // a distance label's box on screen, pixels
} // namespace

void MinimapBlip::awake() {
    auto* d = engine::GameObject::create("MinimapBlip");
    d->setLayer(MinimapView::kMarkerLayer);
    d->transform()->setParent(transform(), false);
    auto* mr = d->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere, color);
    mr->material().unlit = true;
    dot_ = d;
    // Places the dot at once, so it does not wait for the first late update at its default
    // position and scale.
    lateUpdate();
}

void MinimapBlip::lateUpdate() {
    engine::GameObject* d = dot_.get();
    if (!d) return;
    // level and round whatever the object's own turn and scale
    glm::vec3 p = transform()->position();
    // out of the map's range it waits on the map's border, smaller, pointing the way
    bool onBorder = false;
    if (const MinimapView* view = MinimapView::current()) p = view->keepInView(p, size * 0.5f, &onBorder);
    // Negative heights count as 0, so an object below ground still has its dot at 78 by default,
    // above the map picture at 60.
    d->transform()->setPositionAndRotation(glm::vec3(p.x, std::max(p.y, 0.f) + height, p.z),
                                           glm::quat(1, 0, 0, 0));
    const glm::vec3 s = transform()->lossyScale();
    const auto safe = [](float v) { return std::max(std::abs(v), 1e-3f); };
    const float across = onBorder ? size * 0.7f : size;
    // Dividing by the object's scale cancels it: at scale 2 a 4 m dot gets a local 2. The lower
    // limit in `safe` prevents a division by zero for an object flattened on one axis.
    d->transform()->setLocalScale(glm::vec3(across / safe(s.x), 0.4f / safe(s.y), across / safe(s.z)));
    showDistance(onBorder, d->transform()->position());
}

// `onScreen` doubles as the decision to show: it is set only for a border dot with an active map
// camera and a followed object, and cleared again if the place is taken. The pointers used further
// down rely on that.
void MinimapBlip::showDistance(bool onBorder, const glm::vec3& dotAt) {
    MinimapView* view = MinimapView::current();
    const engine::Camera* cam = view ? view->getComponent<engine::Camera>() : nullptr;
    engine::GameObject* followed = view ? view->targetObject() : nullptr;
    std::optional<glm::vec3> onScreen;
    if (onBorder && cam && followed && cam->isActiveAndEnabled())
        onScreen = cam->worldToScreenPoint(dotAt, engine::ui::Canvas::screenSize());
    engine::GameObject* label = label_.get();
    // a little way in from the border, towards the middle of the map, so it stays inside the frame
    glm::vec2 at(0.f);
    if (onScreen) {
        const glm::vec4 r = glm::vec4(cam->pixelRect(engine::ui::Canvas::screenSize()));
        const glm::vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        at = glm::vec2(onScreen->x, onScreen->y);
        const glm::vec2 in = centre - at;
        // Within a pixel of the centre there is no usable direction, and normalising a zero vector
        // would give NaN.
        if (glm::length(in) > 1.f) at += glm::normalize(in) * 24.f;
        const glm::vec2 half = kLabelSize * 0.5f + glm::vec2(2.f);
        at = glm::clamp(at, glm::vec2(r.x, r.y) + half, glm::vec2(r.x + r.z, r.y + r.w) - half);
        // Claimed last, once the position is final, because a successful claim blocks that place
        // for other labels this frame.
        if (!view->claimLabelPlace(at, kLabelSize)) onScreen.reset();
    }
    if (!onScreen) {
        if (label) label->setActive(false);
        return;
    }
    if (!label) {
        label = engine::GameObject::create("distance");
        label->transform()->setParent(view->labelCanvas()->transform(), false);
        engine::ui::rectTransformOf(label)->setSizeDelta(kLabelSize);
        auto* text = label->addComponent<engine::ui::Text>();
        text->setFontSize(14);
        text->setColor(engine::ui::Color{1.f, 0.92f, 0.9f, 1.f});
        text->setAlignment(engine::ui::TextAnchor::MiddleCenter);
        text->setRaycastTarget(false);
        label->addComponent<engine::ui::Shadow>()->effectColor = engine::ui::Color{0, 0, 0, 0.9f};
        label_ = label;
    }
    label->setActive(true);
    label->transform()->setPosition({at.x, at.y, 0});
    const glm::vec3 from = followed->transform()->position(), to = transform()->position();
    // Measured on the ground from the followed object to the real object, not to its dot: 180 m by
    // 240 m reads "300 m".
    const float metres = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    label->getComponent<engine::ui::Text>()->setText(std::to_string(static_cast<int>(std::lround(metres))) +
                                                     " m");
}

void MinimapBlip::onDisable() {
    if (auto* label = label_.get()) label->setActive(false);
}

void MinimapBlip::onDestroy() {
    if (auto* label = label_.get()) engine::destroy(label);
}

} // namespace kits::minimap
