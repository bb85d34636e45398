#include "content/sandbox/Sandbox.h"

#include <algorithm>
#include <cmath>

#include "content/city/City.h"
#include "content/sandbox/FreeCamera.h"
#include "content/sandbox/Wanderer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace content::sandbox {

using engine::GameObject;

void buildSandbox(const SandboxSettings& settings) {
    city::CitySettings cs;
    cs.seed = settings.seed;
    auto* cityRoot = city::buildCity(cs);
    const city::CityLayout& layout = cityRoot->getComponent<city::City>()->layout();

    // walkers start spread over the roads (always on the navigation mesh)
    auto* people = GameObject::create("Walkers");
    const float roadSpan = layout.max.z - layout.min.z - 30.f;
    const glm::vec4 jackets[] = {
        {0.25f, 0.3f, 0.22f, 1}, {0.5f, 0.2f, 0.2f, 1}, {0.2f, 0.3f, 0.5f, 1}, {0.45f, 0.42f, 0.35f, 1}};
    for (int k = 0; k < settings.walkers; ++k) {
        const bool alongX = k % 2 == 0;
        const auto& lines = alongX ? layout.roadZ : layout.roadX;
        const float line =
            lines[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(lines.size())))];
        const float along = engine::Random::range(-0.5f, 0.5f) * roadSpan;
        const float across = engine::Random::range(-4.f, 4.f);
        auto* w = GameObject::create("Walker " + std::to_string(k));
        w->transform()->setParent(people->transform(), false);
        w->transform()->setPosition(alongX ? glm::vec3(along, 0, line + across)
                                           : glm::vec3(line + across, 0, along));
        engine::HumanoidLook look;
        look.body = jackets[k % 4];
        engine::HumanoidRig::build(w, look);
        auto* agent = w->addComponent<engine::NavMeshAgent>();
        agent->setSpeed(engine::Random::range(1.2f, 2.2f));
        agent->setRadius(0.4f);
        agent->setStoppingDistance(0.3f);
        auto* body = w->addComponent<engine::CapsuleCollider>();
        body->setRadius(0.35f);
        body->setHeight(1.8f);
        body->setCenter({0, 0.9f, 0});
        w->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        w->addComponent<Wanderer>();
    }

    // a pyramid of crates on the main avenue
    auto* crates = GameObject::create("Crates");
    const glm::vec3 base = layout.pointSet(city::CitySets::playerSpawns).front() + glm::vec3(0, 0, 18);
    int placed = 0;
    for (int row = 0; placed < settings.crates; ++row) {
        const int across = std::max(1, 6 - row);
        for (int k = 0; k < across && placed < settings.crates; ++k, ++placed) {
            auto* c = GameObject::create("Crate " + std::to_string(placed));
            c->transform()->setParent(crates->transform(), false);
            c->transform()->setPosition(base +
                                        glm::vec3((k - (across - 1) * 0.5f) * 1.05f, 0.5f + row * 1.02f, 0));
            c->transform()->setLocalScale(glm::vec3(1.f));
            c->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box,
                                                  glm::vec4(0.6f, 0.45f, 0.25f, 1));
            c->addComponent<engine::BoxCollider>();
            c->addComponent<engine::Rigidbody>()->setMass(15.f);
        }
    }

    if (settings.camera) {
        city::applyCityLighting();
        auto* cam = GameObject::create("FreeCamera");
        cam->transform()->setPosition(base + glm::vec3(-6, 3.5f, -16));
        cam->transform()->setEulerAngles({8, 15, 0});
        auto* camera = cam->addComponent<engine::Camera>();
        camera->setBackgroundColor({0.62f, 0.72f, 0.85f, 1});
        camera->setFarClipPlane(800.f);
        cam->addComponent<FreeCamera>();
    }
}

void registerSandboxScene() {
    engine::SceneManager::registerScene(kSandboxScene, [] { buildSandbox(); });
}

} // namespace content::sandbox
