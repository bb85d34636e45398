#include "content/city/CityEdges.h"

#include "content/city/City.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/StuckRecovery.h"

namespace content::city {

namespace {

using engine::GameObject;
using engine::Transform;

// how far the harbour reaches out from the quay, as the city builds it
constexpr float kHarbourReach = 220.f;
// how far the open land runs out from the city
constexpr float kOutskirts = 900.f;
// height of the barriers nothing passes over
constexpr float kBarrierHeight = 400.f;

const glm::vec4 kLand{0.42f, 0.47f, 0.3f, 1};
const glm::vec4 kConcrete{0.58f, 0.56f, 0.52f, 1};
const glm::vec4 kRailing{0.85f, 0.75f, 0.2f, 1};

GameObject* slab(const char* name, Transform* parent, glm::vec3 lo, glm::vec3 hi, const glm::vec4* colour) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition((lo + hi) * 0.5f);
    if (colour) {
        go->transform()->setLocalScale(hi - lo);
        go->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, *colour);
        go->addComponent<engine::BoxCollider>();
    } else {
        go->addComponent<engine::BoxCollider>()->setSize(hi - lo);
    }
    return go;
}

// A wall from `a` to `b` (x, z on the ground; one of the two coordinates equal): a visible, solid part
// `height` high and an invisible barrier above it.
void wall(const char* name, Transform* parent, glm::vec2 a, glm::vec2 b, float thickness, float height,
          const glm::vec4& colour) {
    const glm::vec2 lo = glm::min(a, b) - glm::vec2(thickness * 0.5f);
    const glm::vec2 hi = glm::max(a, b) + glm::vec2(thickness * 0.5f);
    slab(name, parent, {lo.x, -2.f, lo.y}, {hi.x, height, hi.y}, &colour)
        ->getComponent<engine::BoxCollider>()
        ->setNavigationStatic(true);
    slab("barrier", parent, {lo.x, height, lo.y}, {hi.x, kBarrierHeight, hi.y}, nullptr);
}

} // namespace

void buildCityEdges(Transform* parent, const CityLayout& layout, bool harbour) {
    auto* edges = GameObject::create("CityEdges");
    edges->transform()->setParent(parent, false);
    Transform* e = edges->transform();
    const float x0 = layout.min.x, x1 = layout.max.x, z0 = layout.min.z;
    const float land = harbour ? layout.quayEdgeZ : layout.max.z;
    const float north = harbour ? layout.quayEdgeZ + kHarbourReach : land;
    const float far = kOutskirts;
    // open land round the city, just below the streets, so the view from above runs on to the horizon
    constexpr float top = -0.05f, bottom = -3.f;
    slab("outskirtsSouth", e, {x0 - far, bottom, z0 - far}, {x1 + far, top, z0}, &kLand);
    slab("outskirtsWest", e, {x0 - far, bottom, z0}, {x0, top, north + far}, &kLand);
    slab("outskirtsEast", e, {x1, bottom, z0}, {x1 + far, top, north + far}, &kLand);
    if (north > land) slab("outskirtsNorth", e, {x0, bottom, north}, {x1, top, north + far}, &kLand);
    // walls a little outside the land's edge
    constexpr float thick = 1.2f, high = 3.f;
    const float out = thick * 0.5f;
    wall("edgeWallSouth", e, {x0 - out, z0 - out}, {x1 + out, z0 - out}, thick, high, kConcrete);
    wall("edgeWallWest", e, {x0 - out, z0 - out}, {x0 - out, north + out}, thick, high, kConcrete);
    wall("edgeWallEast", e, {x1 + out, z0 - out}, {x1 + out, north + out}, thick, high, kConcrete);
    if (!harbour) {
        wall("edgeWallNorth", e, {x0 - out, north + out}, {x1 + out, north + out}, thick, high, kConcrete);
        return;
    }
    wall("breakwater", e, {x0 - out, north + out}, {x1 + out, north + out}, thick * 3, high, kConcrete);
    // the quay's railing keeps cars and walkers out of the water; the flying bike goes over it
    auto* rail = slab("quayRailing", e, {x0, 0.f, land - 0.5f}, {x1, 1.1f, land - 0.2f}, &kRailing);
    rail->getComponent<engine::BoxCollider>()->setNavigationStatic(true);
    slab("quayBarrier", e, {x0, 1.1f, land - 0.5f}, {x1, 4.f, land - 0.2f}, nullptr);
}

void watchPlayerBodies(GameObject* cityRoot,
                       std::initializer_list<std::vector<engine::Ref<GameObject>>> bodies) {
    const City* city = cityRoot ? cityRoot->getComponent<City>() : nullptr;
    if (!city) return;
    const CityLayout& layout = city->layout();
    auto* recovery = cityRoot->addComponent<game::StuckRecovery>();
    for (const auto& list : bodies)
        recovery->bodies.insert(recovery->bodies.end(), list.begin(), list.end());
    if (!layout.roadX.empty() && !layout.roadZ.empty()) {
        const float zs = layout.roadZ.front(), ze = layout.roadZ.back();
        const float xs = layout.roadX.front(), xe = layout.roadX.back();
        for (float x : layout.roadX)
            recovery->roads.push_back({{x, 0.f, zs}, {x, 0.f, ze}});
        for (float z : layout.roadZ)
            recovery->roads.push_back({{xs, 0.f, z}, {xe, 0.f, z}});
    }
    const bool harbour = layout.quayEdgeZ > 0;
    recovery->areaMin = {layout.min.x, layout.min.z};
    recovery->areaMax = {layout.max.x, harbour ? layout.quayEdgeZ + kHarbourReach : layout.max.z};
    recovery->lowestHeight = layout.waterLevel - 0.3f;
}

} // namespace content::city
