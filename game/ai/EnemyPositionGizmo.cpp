/*
 * Adds a coloured sphere under a marked point at start, provided the drawing flag is on and the
 * parent's name gives a group number. The flag is shared by all markers and read once per marker,
 * so switching it later neither adds nor removes spheres.
 */
#include "game/ai/EnemyPositionGizmo.h"

#include <charconv>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {
engine::ClassWide<bool>& drawingFlag() {
    static engine::ClassWide<bool> on;
    return on;
}
} // namespace

bool EnemyPositionGizmo::drawing() {
    return *drawingFlag();
}

void EnemyPositionGizmo::setDrawing(bool on) {
    drawingFlag() = on;
}

std::optional<glm::vec4> EnemyPositionGizmo::colourFor(const std::string& name) const {
    int n = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name must be the number: "3" gives `colorArray[2]`, black, while "3a", "0" and "9"
    // give no colour and therefore no sphere.
    if (error != std::errc() || end != name.data() + name.size() || n < 1 || n > 8) return std::nullopt;
    return colorArray[static_cast<std::size_t>(n - 1)];
}

void EnemyPositionGizmo::start() {
    if (!drawing()) return;
    const engine::Transform* parent = transform()->parent();
    const auto colour = parent ? colourFor(parent->gameObject()->name()) : std::nullopt;
    if (!colour) return;
    auto* sphere = engine::GameObject::create("gizmo");
    sphere->transform()->setParent(transform(), false);
    sphere->transform()->setLocalScale(glm::vec3(2.f)); // radius 1
    sphere->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere, *colour);
}

} // namespace game
