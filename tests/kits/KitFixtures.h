#pragma once
// Small scenes the kit tests share: flat ground, walls and ramps.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace kits_test {

/// A static box of `size` centred at `centre`, turned by `euler` degrees.
inline engine::GameObject* staticBox(const std::string& name, glm::vec3 centre, glm::vec3 size,
                                     glm::vec3 euler = glm::vec3(0)) {
    auto* go = engine::GameObject::create(name);
    go->transform()->setPosition(centre);
    go->transform()->setEulerAngles(euler);
    go->addComponent<engine::BoxCollider>()->setSize(size);
    return go;
}

/// A static box that is drawn too, like the game's walls and buildings (cameras look through solids that
/// draw nothing).
inline engine::GameObject* visibleBox(const std::string& name, glm::vec3 centre, glm::vec3 size,
                                      glm::vec3 euler = glm::vec3(0)) {
    auto* go = engine::GameObject::create(name);
    go->transform()->setPosition(centre);
    go->transform()->setEulerAngles(euler);
    go->transform()->setLocalScale(size);
    go->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box);
    go->addComponent<engine::BoxCollider>();
    return go;
}

/// Flat ground 400 m across with its top at y = 0.
inline engine::GameObject* ground() {
    return staticBox("ground", {0, -0.5f, 0}, {400, 1, 400});
}

} // namespace kits_test
