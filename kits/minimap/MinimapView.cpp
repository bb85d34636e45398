#include "kits/minimap/MinimapView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace kits::minimap {

void MinimapView::awake() {
    auto* cam = getComponent<engine::Camera>();
    if (!cam) cam = gameObject()->addComponent<engine::Camera>();
    cam->setOrthographic(true);
    cam->setOrthographicSize(viewRadius);
    cam->setRect(viewport);
    cam->setDepth(10);
    cam->setClearFlags(engine::CameraClear::SolidColor);
    cam->setBackgroundColor({0.1f, 0.12f, 0.16f, 1});
    cam->setNearClipPlane(1.f);
    cam->setFarClipPlane(height + 200.f);

    // an arrow-like marker: a flat body with a nose, above the rooftops so nothing hides it
    auto* m = engine::GameObject::create("MinimapMarker");
    m->setLayer(kMarkerLayer);
    auto* body = engine::GameObject::create("body");
    body->setLayer(kMarkerLayer);
    body->transform()->setParent(m->transform(), false);
    body->transform()->setLocalScale({5.f, 0.5f, 5.f});
    auto* mr = body->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere,
                                                        glm::vec4(1.f, 0.85f, 0.1f, 1));
    mr->material().unlit = true;
    auto* nose = engine::GameObject::create("nose");
    nose->setLayer(kMarkerLayer);
    nose->transform()->setParent(m->transform(), false);
    nose->transform()->setLocalPosition({0, 0, 4.f});
    nose->transform()->setLocalScale({2.f, 0.5f, 4.f});
    auto* nr =
        nose->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, glm::vec4(1.f, 0.3f, 0.1f, 1));
    nr->material().unlit = true;
    marker_ = m;
}

void MinimapView::setTargetObject(engine::GameObject* object) {
    target_ = object;
    lateUpdate();
}

void MinimapView::lateUpdate() {
    engine::GameObject* t = target_.get();
    if (!t) return;
    const glm::vec3 p = t->transform()->position();
    const glm::vec3 f = t->transform()->forward();
    const float yaw = std::atan2(f.x, f.z);
    const glm::quat heading = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    const glm::quat down = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    transform()->setPositionAndRotation(p + glm::vec3(0, height, 0),
                                        (rotateWithTarget ? heading : glm::quat(1, 0, 0, 0)) * down);
    if (auto* m = marker_.get()) {
        m->transform()->setPositionAndRotation(glm::vec3(p.x, std::max(p.y, 0.f) + 80.f, p.z), heading);
    }
}

} // namespace kits::minimap
