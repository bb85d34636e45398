/*
 * Fills a scene with a generated city and things to try the engine on: walking people, a stack of
 * physics crates, a dressed stretch of street and, if asked for, a free camera with the city's
 * lighting. The city is built first, because its layout supplies the road lines the walkers start
 * on and the player spawn from which the crates, street props and camera are measured. The
 * settings' seed goes to the city alone, while the walkers' places and speeds are drawn from
 * engine::Random. The registered scene is built with the default settings.
 */
#include "content/sandbox/Sandbox.h"

#include <algorithm>
#include <cmath>

#include "content/city/City.h"
#include "content/common/RigBodies.h"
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
#include "engine/particles/ParticlePresets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"

namespace content::sandbox {

using engine::GameObject;

void buildSandbox(const SandboxSettings& settings) {
    city::CitySettings cs;
    cs.seed = settings.seed;
    auto* cityRoot = city::buildCity(cs);
    const city::CityLayout& layout = cityRoot->getComponent<city::City>()->layout();

    // walkers start spread over the roads (always on the navigation mesh)
    auto* people = GameObject::create("Walkers");
    // Cutting 30 off the span keeps a start at either extreme of the ±0.5 draw 15 short of the end
    // in a city centred on the origin. The span is measured along z but serves the roads of both
    // directions.
    const float roadSpan = layout.max.z - layout.min.z - 30.f;
    const glm::vec4 jackets[] = {
        {0.25f, 0.3f, 0.22f, 1}, {0.5f, 0.2f, 0.2f, 1}, {0.2f, 0.3f, 0.5f, 1}, {0.45f, 0.42f, 0.35f, 1}};
    for (int k = 0; k < settings.walkers; ++k) {
        // Even walkers start on a road running along x, odd ones on a road running along z; `line`
        // is the coordinate that stays fixed along that road.
        const bool alongX = k % 2 == 0;
        const auto& lines = alongX ? layout.roadZ : layout.roadX;
        // Needs at least one road in each direction, and relies on the integer draw leaving out
        // its upper bound.
        const float line =
            lines[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(lines.size())))];
        const float along = engine::Random::range(-0.5f, 0.5f) * roadSpan;
        const float across = engine::Random::range(-4.f, 4.f);
        auto* w = GameObject::create("Walker " + std::to_string(k));
        w->transform()->setParent(people->transform(), false);
        w->transform()->setPosition(alongX ? glm::vec3(along, 0, line + across)
                                           : glm::vec3(line + across, 0, along));
        // people of the shipped set, driven by the humanoid rig through their named limbs
        static const char* const kPeople[] = {"civilian_0", "civilian_1", "soldier_0", "soldier_1",
                                              "soldier_2"};
        GameObject* person = engine::Model::loadNamed(kPeople[k % 5])
                                 ->instantiate(glm::vec3(0), glm::quat(1, 0, 0, 0), w->transform());
        person->transform()->setLocalPosition(glm::vec3(0));
        // The rig is attached to the walker, which also carries the agent and the Wanderer, not to
        // the model below it. Only when that fails is a figure built from a look, its jacket
        // colour repeating every fourth walker.
        if (!engine::HumanoidRig::attach(w)) {
            common::HumanoidLook look;
            look.body = jackets[k % 4];
            common::RigBodies::humanoid(w, look);
        }
        auto* agent = w->addComponent<engine::NavMeshAgent>();
        agent->setSpeed(engine::Random::range(1.2f, 2.2f));
        agent->setRadius(0.4f);
        agent->setStoppingDistance(0.3f);
        auto* body = w->addComponent<engine::CapsuleCollider>();
        body->setRadius(0.35f);
        body->setHeight(1.8f);
        // Half of the 1.8 height, so the capsule's lower end rests at the walker's origin, where
        // its feet are.
        body->setCenter({0, 0.9f, 0});
        // Kinematic, so that forces and collisions don't push the walker off the path its agent
        // steers.
        w->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        w->addComponent<Wanderer>();
    }

    // a pyramid of crates on the main avenue
    auto* crates = GameObject::create("Crates");
    const glm::vec3 base = layout.pointSet(city::CitySets::playerSpawns).front() + glm::vec3(0, 0, 18);
    int placed = 0;
    for (int row = 0; placed < settings.crates; ++row) {
        // Rows hold 6, 5, 4, 3, 2 and 1 crates, 21 in all; the default 20 fill the first five rows
        // exactly. Beyond 21, each further row is a single crate on top.
        const int across = std::max(1, 6 - row);
        for (int k = 0; k < across && placed < settings.crates; ++k, ++placed) {
            auto* c = GameObject::create("Crate " + std::to_string(placed));
            c->transform()->setParent(crates->transform(), false);
            // Centres each row on the base: six crates run from -2.625 to 2.625, the five above
            // from -2.1 to 2.1, half a step in. Steps of 1.05 and 1.02 for crates one unit wide
            // leave small gaps, so the bodies don't start out overlapping.
            c->transform()->setPosition(base +
                                        glm::vec3((k - (across - 1) * 0.5f) * 1.05f, 0.5f + row * 1.02f, 0));
            c->transform()->setLocalScale(glm::vec3(1.f));
            // the crate model stands on its origin: sink it by half its height into the collider's centre
            GameObject* look = engine::Model::loadNamed("crate")->instantiate(
                glm::vec3(0), glm::quat(1, 0, 0, 0), c->transform());
            look->transform()->setLocalPosition({0, -0.5f, 0});
            c->addComponent<engine::BoxCollider>();
            c->addComponent<engine::Rigidbody>()->setMass(15.f);
        }
    }

    // a burning wreck, parked cars and cones beside the crates
    auto* street = GameObject::create("Street");
    auto place = [&](const char* model, glm::vec3 at, float yaw) {
        return engine::Model::loadNamed(model)->instantiate(
            at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)), street->transform());
    };
    place("car_police", base + glm::vec3(-5.5f, 0.f, 6.f), 160.f);
    GameObject* wreck = place("traffic_car_0", base + glm::vec3(7.f, 0.f, 2.f), 35.f);
    // The offset is added in world axes and doesn't turn with the wreck's 35 degrees. Fire and
    // smoke hang under the street object, so moving the wreck later would leave them behind.
    engine::ParticlePresets::spawn("fire", wreck->transform()->position() + glm::vec3(0, 0.9f, 0.8f),
                                   glm::quat(1, 0, 0, 0), street->transform());
    engine::ParticlePresets::spawn("smoke", wreck->transform()->position() + glm::vec3(0, 1.4f, 0.8f),
                                   glm::quat(1, 0, 0, 0), street->transform());
    for (int k = 0; k < 5; ++k)
        place("traffic_cone", base + glm::vec3(-2.f + float(k) * 1.3f, 0.f, -4.f), float(k) * 20.f);
    place("barrel", base + glm::vec3(3.2f, 0.f, -2.5f), 0.f);
    place("hydrant", base + glm::vec3(-7.8f, 0.2f, -6.f), 0.f);
    // the police robot and its bike on patrol in front of the barricade
    GameObject* hero = place("robot_police_0", base + glm::vec3(-1.6f, 0.f, -8.5f), 200.f);
    engine::HumanoidRig::attach(hero);
    place("motorbike_0", base + glm::vec3(0.8f, 0.f, -8.f), 150.f);

    // One flag covers lighting and camera together: a caller that switches it off has to bring
    // both.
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
