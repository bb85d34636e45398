#include "kits/minimap/MinimapBlip.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "kits/minimap/MinimapView.h"

namespace kits::minimap {

void MinimapBlip::awake() {
    auto* d = engine::GameObject::create("MinimapBlip");
    d->setLayer(MinimapView::kMarkerLayer);
    d->transform()->setParent(transform(), false);
    auto* mr = d->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere, color);
    mr->material().unlit = true;
    dot_ = d;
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
    d->transform()->setPositionAndRotation(glm::vec3(p.x, std::max(p.y, 0.f) + height, p.z),
                                           glm::quat(1, 0, 0, 0));
    const glm::vec3 s = transform()->lossyScale();
    const auto safe = [](float v) { return std::max(std::abs(v), 1e-3f); };
    const float across = onBorder ? size * 0.7f : size;
    d->transform()->setLocalScale(glm::vec3(across / safe(s.x), 0.4f / safe(s.y), across / safe(s.z)));
}

} // namespace kits::minimap
