#include "content/garage/ArenaScene.h"

#include <cmath>
#include <string>

#include "content/city/City.h"
#include "content/garage/GarageGamePlay.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::garage {

namespace {

constexpr float kHalf = 70.f;        // half the yard's edge
constexpr float kOutskirts = 1200.f; // edge of the land round it

engine::GameObject* box(const std::string& name, engine::Transform* parent, glm::vec3 center, glm::vec3 size,
                        glm::vec4 colour, glm::vec3 euler = glm::vec3(0.f)) {
    auto* go = engine::GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition(center);
    go->transform()->setLocalEulerAngles(euler);
    go->transform()->setLocalScale(size);
    go->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, colour);
    go->addComponent<engine::BoxCollider>()->setNavigationStatic(true);
    return go;
}

// A kicker ramp: `length` long, rising `pitch` degrees towards its heading, a solid wedge.
void ramp(engine::Transform* parent, glm::vec3 at, float headingDeg, float pitch = 14.f,
          float length = 11.f) {
    // Turns the pitch into the height of the far end: 14 degrees over 11 m gives about 2.74 m, and
    // the steeper ramp's 18 degrees over 9 m about 2.92 m.
    const float rise = std::tan(glm::radians(pitch)) * length;
    city::buildRamp("ramp", parent, at + glm::vec3(0, -0.05f, 0), length, 7.f, rise, {0.85f, 0.6f, 0.1f, 1},
                    headingDeg);
}

} // namespace

void buildArenaScene() {
    city::applyCityLighting();
    auto* yard = engine::GameObject::create("Arena");
    engine::Transform* t = yard->transform();
    city::addSun(t);
    box("ground", t, {0, -0.5f, 0}, {kHalf * 2 + 20, 1.f, kHalf * 2 + 20}, {0.32f, 0.33f, 0.35f, 1});
    // open land round the yard, just below it, so the view over the walls and the corner map run on to
    // land instead of ending in the dark
    auto* land = engine::GameObject::create("outskirts");
    land->transform()->setParent(t, false);
    land->transform()->setLocalPosition({0, -1.6f, 0});
    land->transform()->setLocalScale({kOutskirts, 3.f, kOutskirts});
    land->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, glm::vec4(0.42f, 0.47f, 0.3f, 1));
    // lane markings, for a sense of speed
    for (int k = -3; k <= 3; ++k) {
        auto* line = engine::GameObject::create("marking");
        line->transform()->setParent(t, false);
        line->transform()->setLocalPosition({k * 18.f, 0.01f, 0});
        line->transform()->setLocalScale({0.4f, 0.02f, kHalf * 1.8f});
        line->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, glm::vec4(0.8f, 0.8f, 0.75f, 1));
    }
    const glm::vec4 wall{0.55f, 0.2f, 0.15f, 1};
    box("wallNorth", t, {0, 2.5f, kHalf}, {kHalf * 2 + 2, 5.f, 2.f}, wall);
    box("wallSouth", t, {0, 2.5f, -kHalf}, {kHalf * 2 + 2, 5.f, 2.f}, wall);
    box("wallEast", t, {kHalf, 2.5f, 0}, {2.f, 5.f, kHalf * 2 + 2}, wall);
    box("wallWest", t, {-kHalf, 2.5f, 0}, {2.f, 5.f, kHalf * 2 + 2}, wall);
    ramp(t, {0, 0, -20}, 0);
    ramp(t, {-35, 0, 20}, 90);
    ramp(t, {35, 0, 20}, -90);
    ramp(t, {0, 0, 40}, 180, 18.f, 9.f);
    // crates to weave through
    for (int k = 0; k < 8; ++k) {
        const float x = (k % 4 - 1.5f) * 24.f, z = (k / 4 == 0 ? -45.f : 5.f);
        box("crate", t, {x, 1.f, z}, {2.f, 2.f, 2.f}, {0.6f, 0.45f, 0.25f, 1}, {0, k * 17.f, 0});
    }

    GaragePlaySettings s;
    s.spawn = {0, 0, -55};
    s.heading = 0;
    s.enemySpawns = {{-55, 0, 55}, {55, 0, 55}, {-55, 0, -10}, {55, 0, -10}, {0, 0, 58}};
    s.enemyCars = 2;
    s.waves = true;
    s.tutorial = false;
    buildGaragePlayer(s);
}

} // namespace content::garage
