#include "engine/animation/RigParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine::rig {

glm::quat rotX(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(1, 0, 0)); }

glm::quat rotY(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0)); }

glm::quat rotZ(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(0, 0, 1)); }

Transform* makeBone(const char* name, Transform* parent, glm::vec3 at) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition(at);
    return go->transform();
}

void addPart(Transform* bone, PrimitiveMesh mesh, glm::vec3 offset, glm::vec3 scale, glm::vec4 color,
             glm::vec3 euler) {
    auto* go = GameObject::create(bone->gameObject()->name() + "Mesh");
    go->transform()->setParent(bone, false);
    go->transform()->setLocalPosition(offset);
    go->transform()->setLocalEulerAngles(euler);
    go->transform()->setLocalScale(scale);
    go->addComponent<MeshRenderer>(mesh, color);
}

} // namespace engine::rig
