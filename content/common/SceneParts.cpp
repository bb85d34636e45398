#include "content/common/SceneParts.h"

#include "engine/animation/RigParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/missions/ArrowScript.h"
#include "game/missions/TargetEdgePointer.h"
#include "kits/minimap/MinimapView.h"

namespace content::common {

engine::Transform* findDescendant(engine::Transform* root, std::string_view name) {
    if (!root) return nullptr;
    // A child's whole branch is searched before the next sibling, so with duplicate names a deep
    // match in the first branch wins over a direct child further on.
    for (engine::Transform* c : root->children())
        if (engine::Transform* found = engine::rig::findNode(c, name)) return found;
    return nullptr;
}

engine::Camera* formCamera(const std::string& name) {
    auto* go = engine::GameObject::create(name);
    go->setTag("MainCamera");
    auto* cam = go->addComponent<engine::Camera>();
    cam->setBackgroundColor({0.62f, 0.72f, 0.85f, 1});
    cam->setFarClipPlane(900.f);
    cam->setNearClipPlane(0.15f);
    // Clears a single bit of an all-ones mask, so every layer but the marker layer is drawn.
    cam->setCullingMask(~(1u << kits::minimap::MinimapView::kMarkerLayer));
    go->setActive(false);
    return cam;
}

engine::GameObject* objectiveArrow(const std::string& name) {
    auto* root = engine::GameObject::create(name);
    auto* arrow = engine::GameObject::create("arrow");
    arrow->transform()->setParent(root->transform(), false);
    // tip raised, so the camera behind the player sees its face rather than its edge
    arrow->transform()->setLocalEulerAngles({-35, 0, 0});
    arrow->transform()->setLocalScale(glm::vec3(1.4f));
    const glm::vec4 colour(1.f, 0.78f, 0.1f, 1);
    const auto part = [&](const char* partName, glm::vec3 at, glm::vec3 size, float yaw) {
        auto* p = engine::GameObject::create(partName);
        p->transform()->setParent(arrow->transform(), false);
        p->transform()->setLocalPosition(at);
        p->transform()->setLocalEulerAngles({0, yaw, 0});
        p->transform()->setLocalScale(size);
        // lit, so its sides shade apart from its top and the arrow reads as a solid in the street
        auto* mr = p->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, colour);
        mr->material().emission = glm::vec3(0.35f, 0.25f, 0.02f);
    };
    part("shaft", {0, 0, -0.45f}, {0.4f, 0.32f, 1.5f}, 0);
    part("headLeft", {-0.3f, 0, 0.45f}, {0.34f, 0.32f, 1.1f}, 40);
    part("headRight", {0.3f, 0, 0.45f}, {0.34f, 0.32f, 1.1f}, -40);
    root->addComponent<game::ArrowScript>();
    // and at the screen's edge while the target is behind or out of view
    root->addComponent<game::TargetEdgePointer>();
    return root;
}

} // namespace content::common
