#include "content/campaign/DisplayModels.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace content::campaign {

using engine::GameObject;
using engine::PrimitiveMesh;

namespace {

GameObject* part(GameObject* parent, const char* name, PrimitiveMesh mesh, glm::vec3 at, glm::vec3 scale,
                 glm::vec4 colour, glm::vec3 euler = {0, 0, 0}) {
    auto* o = GameObject::create(name);
    o->transform()->setParent(parent->transform(), false);
    o->transform()->setLocalPosition(at);
    o->transform()->setLocalEulerAngles(euler);
    o->transform()->setLocalScale(scale);
    o->addComponent<engine::MeshRenderer>(mesh, colour);
    return o;
}

// A police robot about 2 m tall, facing +Z, standing on the origin.
GameObject* robot(const std::string& name, glm::vec4 body, glm::vec4 trim) {
    const glm::vec4 dark{0.12f, 0.13f, 0.16f, 1};
    const glm::vec4 visor{0.3f, 0.85f, 1.0f, 1};
    auto* root = GameObject::create(name);
    part(root, "hips", PrimitiveMesh::Box, {0, 1.0f, 0}, {0.46f, 0.22f, 0.28f}, dark);
    part(root, "chest", PrimitiveMesh::Box, {0, 1.42f, 0}, {0.62f, 0.56f, 0.36f}, body);
    part(root, "badge", PrimitiveMesh::Box, {0.14f, 1.52f, 0.185f}, {0.1f, 0.12f, 0.02f}, trim);
    part(root, "head", PrimitiveMesh::Box, {0, 1.86f, 0}, {0.3f, 0.28f, 0.3f}, body);
    part(root, "visor", PrimitiveMesh::Box, {0, 1.88f, 0.15f}, {0.24f, 0.07f, 0.02f}, visor);
    part(root, "beacon", PrimitiveMesh::Sphere, {0, 2.04f, 0}, {0.09f, 0.09f, 0.09f}, trim);
    for (float side : {-1.f, 1.f}) {
        part(root, side < 0 ? "leftShoulder" : "rightShoulder", PrimitiveMesh::Sphere, {side * 0.4f, 1.62f, 0},
             {0.22f, 0.22f, 0.22f}, trim);
        part(root, side < 0 ? "leftUpperArm" : "rightUpperArm", PrimitiveMesh::Capsule, {side * 0.42f, 1.38f, 0},
             {0.15f, 0.22f, 0.15f}, body);
        part(root, side < 0 ? "leftLowerArm" : "rightLowerArm", PrimitiveMesh::Capsule,
             {side * 0.44f, 1.06f, 0.04f}, {0.13f, 0.2f, 0.13f}, dark);
        part(root, side < 0 ? "leftUpperLeg" : "rightUpperLeg", PrimitiveMesh::Capsule, {side * 0.14f, 0.72f, 0},
             {0.18f, 0.26f, 0.18f}, body);
        part(root, side < 0 ? "leftLowerLeg" : "rightLowerLeg", PrimitiveMesh::Capsule, {side * 0.14f, 0.3f, 0},
             {0.16f, 0.24f, 0.16f}, dark);
        part(root, side < 0 ? "leftFoot" : "rightFoot", PrimitiveMesh::Box, {side * 0.14f, 0.05f, 0.06f},
             {0.18f, 0.1f, 0.3f}, trim);
    }
    part(root, "gun", PrimitiveMesh::Box, {0.46f, 0.9f, 0.2f}, {0.08f, 0.1f, 0.4f}, dark);
    return root;
}

// A motorbike about 2 m long, facing +Z, standing on the origin.
GameObject* bike(const std::string& name, glm::vec4 body, glm::vec4 trim) {
    const glm::vec4 tyre{0.08f, 0.08f, 0.09f, 1};
    const glm::vec4 metal{0.6f, 0.62f, 0.66f, 1};
    auto* root = GameObject::create(name);
    for (float z : {-0.72f, 0.72f}) {
        part(root, z < 0 ? "wheelRear" : "wheelFront", PrimitiveMesh::Cylinder, {0, 0.34f, z},
             {0.68f, 0.16f, 0.68f}, tyre, {0, 0, 90});
        part(root, z < 0 ? "hubRear" : "hubFront", PrimitiveMesh::Cylinder, {0, 0.34f, z}, {0.3f, 0.18f, 0.3f},
             metal, {0, 0, 90});
    }
    part(root, "frame", PrimitiveMesh::Box, {0, 0.62f, 0}, {0.3f, 0.32f, 1.1f}, body);
    part(root, "tank", PrimitiveMesh::Box, {0, 0.86f, 0.22f}, {0.34f, 0.2f, 0.5f}, body);
    part(root, "seat", PrimitiveMesh::Box, {0, 0.84f, -0.32f}, {0.28f, 0.1f, 0.5f}, tyre);
    part(root, "fairing", PrimitiveMesh::Box, {0, 0.92f, 0.6f}, {0.36f, 0.34f, 0.16f}, trim, {-20, 0, 0});
    part(root, "fork", PrimitiveMesh::Box, {0, 0.6f, 0.66f}, {0.06f, 0.56f, 0.06f}, metal, {-20, 0, 0});
    part(root, "handlebar", PrimitiveMesh::Cylinder, {0, 1.06f, 0.52f}, {0.06f, 0.36f, 0.06f}, metal, {0, 0, 90});
    part(root, "headlight", PrimitiveMesh::Sphere, {0, 0.9f, 0.7f}, {0.14f, 0.14f, 0.08f}, {1, 0.95f, 0.7f, 1});
    part(root, "exhaust", PrimitiveMesh::Cylinder, {0.2f, 0.4f, -0.5f}, {0.1f, 0.3f, 0.1f}, metal, {90, 0, 0});
    part(root, "lightbar", PrimitiveMesh::Box, {0, 1.1f, 0.6f}, {0.3f, 0.05f, 0.05f}, {0.2f, 0.4f, 1, 1});
    return root;
}

struct Look {
    glm::vec4 body, trim;
};
const Look kRobotLooks[] = {{{0.18f, 0.32f, 0.62f, 1}, {0.92f, 0.92f, 0.95f, 1}},
                            {{0.2f, 0.22f, 0.26f, 1}, {0.95f, 0.75f, 0.1f, 1}},
                            {{0.85f, 0.87f, 0.9f, 1}, {0.15f, 0.5f, 0.95f, 1}}};
const Look kBikeLooks[] = {{{0.9f, 0.9f, 0.92f, 1}, {0.16f, 0.3f, 0.7f, 1}},
                           {{0.1f, 0.12f, 0.18f, 1}, {0.9f, 0.2f, 0.2f, 1}},
                           {{0.12f, 0.3f, 0.75f, 1}, {0.95f, 0.8f, 0.2f, 1}}};

} // namespace

const std::vector<std::string>& displayNames(DisplayKind kind) {
    static const std::vector<std::string> robots = {"Patrol Unit", "Riot Guard", "Prototype X"};
    static const std::vector<std::string> bikes = {"City Runner", "Interceptor", "Pursuit Special"};
    return kind == DisplayKind::Robot ? robots : bikes;
}

engine::Prefab displayModel(DisplayKind kind, int index) {
    const auto& names = displayNames(kind);
    const std::string name = names[static_cast<std::size_t>(index) % names.size()];
    const std::size_t look = static_cast<std::size_t>(index) % 3;
    if (kind == DisplayKind::Robot)
        return engine::Prefab(name, [name, look] { return robot(name, kRobotLooks[look].body, kRobotLooks[look].trim); });
    return engine::Prefab(name, [name, look] { return bike(name, kBikeLooks[look].body, kBikeLooks[look].trim); });
}

void registerDisplayModels() {
    for (auto [kind, folder] : {std::pair{DisplayKind::Robot, "Shop/Characters/"}, std::pair{DisplayKind::Bike, "Shop/Bikes/"}}) {
        const auto& names = displayNames(kind);
        for (std::size_t i = 0; i < names.size(); ++i)
            engine::Resources::add(folder + names[i],
                                   std::make_shared<engine::Prefab>(displayModel(kind, static_cast<int>(i))));
    }
}

} // namespace content::campaign
