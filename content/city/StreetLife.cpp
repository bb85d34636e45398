/*
 * Fills the streets round the player with moving cars, walkers and breakable props, without
 * keeping the whole city populated. `addStreetLife` turns the road grid into spots (a position, a
 * yaw and, for loops, a route and waypoint index) and hands them to one recycler as pools, each
 * with a factory, a count and a spacing. Traffic and walkers also get a `place` callback that uses
 * the spot's indices to look up the loop to follow, so the order of the loops must not change once
 * the spots are made. Props have no route and are marked for replacement once struck.
 * `lendTrafficCar` later finds the same recycler in the scene and borrows from its traffic pool.
 */
#include "content/city/StreetLife.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/city/City.h"
#include "content/common/Effects.h"
#include "content/opponents/Opponents.h"
#include "content/opponents/SidewalkWalker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "game/ai/CivilianAiController.h"
#include "game/ai/CreatingWayPointSystem.h"
#include "game/ai/DestroyableStaticObject.h"
#include "game/ai/EnemyPositionGizmo.h"
#include "game/ai/StreetLifeRecycler.h"
#include "game/gameplay/PlayerStateManager.h"
#include "kits/vehicles/AiCarDriver.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"

namespace content::city {

using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Transform;
using game::StreetSpot;

namespace {

using Loops = std::vector<std::vector<glm::vec3>>;

// Yaw in degrees about the vertical axis, with 0 along +z and 90 along +x, hence x as the first
// argument of `atan2`. Going from (0, 0, 0) to (10, 0, 0) gives atan2(10, 0) = 90. Height is
// ignored, and two equal points give 0.
float streetYaw(const glm::vec3& from, const glm::vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

// A spot at every waypoint of every loop, facing the next waypoint.
std::vector<StreetSpot> streetLoopSpots(const Loops& loops) {
    std::vector<StreetSpot> out;
    for (std::size_t r = 0; r < loops.size(); ++r) {
        const auto& loop = loops[r];
        // A loop of fewer than two points has no direction to face. It is skipped without
        // renumbering the others, so `r` still indexes the caller's list: if loop 1 is empty, the
        // next spots carry route 2.
        if (loop.size() < 2) continue;
        // The modulo makes the last waypoint face the first, which closes the loop.
        for (std::size_t w = 0; w < loop.size(); ++w)
            out.push_back({loop[w], streetYaw(loop[w], loop[(w + 1) % loop.size()]), static_cast<int>(r),
                           static_cast<int>(w)});
    }
    return out;
}

// The blocks between the city's roads, kerb to kerb: x0, z0, x1, z1.
std::vector<glm::vec4> streetBlocks(const CityLayout& layout, float roadWidth) {
    std::vector<glm::vec4> out;
    // Roads are given by their centre lines, so half a width comes off each side. With roads at x
    // = 0 and x = 60 and a width of 12, the block runs from 6 to 54.
    const float h = roadWidth * 0.5f;
    // Blocks lie between neighbouring roads, so 4 by 3 roads give 3 by 2 blocks. Writing `i + 1 <
    // size` rather than `i < size - 1` keeps the unsigned arithmetic right for an empty list,
    // which then gives no blocks.
    for (std::size_t i = 0; i + 1 < layout.roadX.size(); ++i)
        for (std::size_t j = 0; j + 1 < layout.roadZ.size(); ++j)
            out.push_back(
                {layout.roadX[i] + h, layout.roadZ[j] + h, layout.roadX[i + 1] - h, layout.roadZ[j + 1] - h});
    return out;
}

// A walking loop round a block on its pavement, `inset` in from the kerb, a point every 10 m or so.
std::vector<glm::vec3> streetPavementLoop(const glm::vec4& b, float inset) {
    // In a block's vec4, `y` and `w` hold z coordinates, not heights. The corners go round in
    // order, so each pair of neighbours is one edge of the block.
    const glm::vec3 corners[] = {{b.x + inset, 0.2f, b.y + inset},
                                 {b.x + inset, 0.2f, b.w - inset},
                                 {b.z - inset, 0.2f, b.w - inset},
                                 {b.z - inset, 0.2f, b.y + inset}};
    std::vector<glm::vec3> out;
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 a = corners[k], e = corners[(k + 1) % 4];
        // Rounding down makes the gaps 10 m or longer: a 45 m edge gets 4 steps of 11.25 m. The
        // minimum of 1 keeps the corner of an edge shorter than 10 m.
        const int steps = std::max(1, static_cast<int>(glm::distance(a, e) / 10.f));
        // The end corner is left out because the next edge starts with it; including it would put
        // two equal points in a row, and a spot there would have no direction to face.
        for (int t = 0; t < steps; ++t)
            out.push_back(glm::mix(a, e, static_cast<float>(t) / static_cast<float>(steps)));
    }
    return out;
}

// Spots along every kerb of every block, `inset` in from it, at fractions `along` of each edge, facing
// the road.
std::vector<StreetSpot> streetKerbSpots(const std::vector<glm::vec4>& bs, float inset,
                                        std::initializer_list<float> along) {
    std::vector<StreetSpot> out;
    for (const glm::vec4& b : bs)
        for (float t : along) {
            // One fraction serves both axes: at 0.12, a block from 6 to 54 gives 6 + 0.12 * 48 =
            // 11.76. Each fraction yields four spots per block, one on each side.
            const float x = glm::mix(b.x, b.z, t), z = glm::mix(b.y, b.w, t);
            out.push_back({{x, 0, b.y + inset}, 180.f}); // south kerb, facing south
            out.push_back({{x, 0, b.w - inset}, 0.f});   // north kerb
            out.push_back({{b.x + inset, 0, z}, -90.f}); // west kerb
            out.push_back({{b.z - inset, 0, z}, 90.f});  // east kerb
        }
    return out;
}

// --- the props -------------------------------------------------------------------------------------------

// A drawn part of a prop; with `piece`, a loose piece with a collider that flies off when the prop breaks.
GameObject* propPart(Transform* parent, const char* name, PrimitiveMesh mesh, glm::vec3 at, glm::vec3 scale,
                     glm::vec4 colour, bool piece = false) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition(at);
    go->transform()->setLocalScale(scale);
    go->addComponent<engine::MeshRenderer>(mesh, colour);
    // Parts without a collider are just drawn; contact with them is handled by the boxes on the
    // prop's root.
    if (piece) go->addComponent<engine::BoxCollider>();
    return go;
}

// An empty child holding parts (the detail shown only near the player).
Transform* propGroup(Transform* parent, const char* name) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    return go->transform();
}

// The prop's root: a solid of `size` standing on the ground, a wider trigger round it (touched by the
// player, the prop comes loose), a body of `mass` and the destructible behaviour.
GameObject* propBody(const char* name, glm::vec3 size, glm::vec3 reach, float mass) {
    // The root's origin is at ground level, so both boxes are raised by half their height: a solid
    // 0.85 m high is centred at 0.425. This lets a prop be placed directly at a kerb spot, whose
    // height is 0.
    auto* root = GameObject::create(name);
    root->setTag("Prop");
    auto* solid = root->addComponent<engine::BoxCollider>();
    solid->setSize(size);
    solid->setCenter({0, size.y * 0.5f, 0});
    auto* touch = root->addComponent<engine::BoxCollider>();
    // The trigger must be larger than the solid, or the solid would stop a body before it could
    // touch the trigger. For the hydrant, 1.8 against 0.4 leaves 0.7 m on each side.
    touch->setSize(reach);
    touch->setCenter({0, reach.y * 0.5f, 0});
    touch->setIsTrigger(true);
    root->addComponent<engine::Rigidbody>()->setMass(mass);
    root->addComponent<engine::AudioSource>();
    return root;
}

void makePropDestroyable(GameObject* root) {
    auto* d = root->addComponent<game::DestroyableStaticObject>();
    // A sound that didn't load is left out, so the list holds no null clip and the prop still gets
    // its destructible behaviour.
    if (auto c = common::clip("hit")) d->collisionClips.push_back(c);
}

const glm::vec4 kPropMetal{0.22f, 0.24f, 0.27f, 1};

// The outlets group is created as an argument of the first `propPart` call, before any other part
// is parented to the root, which makes it child 0. Parts added later must stay below it. The cap
// and foot are loose pieces, while the body has no collider of its own.
GameObject* buildHydrant() {
    GameObject* root = propBody("Hydrant", {0.4f, 0.85f, 0.4f}, {1.8f, 1.4f, 1.8f}, 60.f);
    Transform* t = root->transform();
    const glm::vec4 red{0.78f, 0.1f, 0.08f, 1};
    // first child: the brass outlets, a detail seen from near by
    propPart(propGroup(t, "outlets"), "outlet", PrimitiveMesh::Cylinder, {0, 0.5f, 0}, {0.12f, 0.28f, 0.12f},
             {0.85f, 0.7f, 0.25f, 1})
        ->transform()
        ->setLocalEulerAngles({0, 0, 90});
    propPart(t, "body", PrimitiveMesh::Cylinder, {0, 0.36f, 0}, {0.3f, 0.36f, 0.3f}, red);
    propPart(t, "cap", PrimitiveMesh::Sphere, {0, 0.76f, 0}, {0.3f, 0.22f, 0.3f}, red, true);
    propPart(t, "foot", PrimitiveMesh::Cylinder, {0, 0.05f, 0}, {0.42f, 0.05f, 0.42f}, kPropMetal, true);
    makePropDestroyable(root);
    return root;
}

// Here too the detail group, the armrests, comes first among the children. The backrest sits at
// negative z, so the bench faces +z, the direction that a spot's yaw turns towards the road.
GameObject* buildBench() {
    GameObject* root = propBody("Bench", {1.8f, 0.55f, 0.6f}, {2.6f, 1.4f, 1.6f}, 80.f);
    Transform* t = root->transform();
    const glm::vec4 wood{0.55f, 0.36f, 0.18f, 1};
    Transform* arms = propGroup(t, "armrests");
    for (float x : {-0.86f, 0.86f})
        propPart(arms, "armrest", PrimitiveMesh::Box, {x, 0.62f, 0.02f}, {0.06f, 0.05f, 0.5f}, kPropMetal);
    propPart(t, "seat", PrimitiveMesh::Box, {0, 0.45f, 0}, {1.8f, 0.07f, 0.5f}, wood);
    propPart(t, "backrest", PrimitiveMesh::Box, {0, 0.78f, -0.24f}, {1.8f, 0.36f, 0.06f}, wood, true);
    for (float x : {-0.75f, 0.75f})
        propPart(t, "leg", PrimitiveMesh::Box, {x, 0.21f, 0}, {0.07f, 0.42f, 0.45f}, kPropMetal, true);
    makePropDestroyable(root);
    return root;
}

// The sign group is child 0, and the customer side is +z. The booth is 1.7 deep, so its front is
// at 0.85; the window, centred at 0.86 and 0.02 thick, just stands out from it instead of being
// hidden inside.
GameObject* buildKiosk() {
    GameObject* root = propBody("Kiosk", {2.f, 2.3f, 1.7f}, {3.f, 2.6f, 2.8f}, 300.f);
    Transform* t = root->transform();
    const glm::vec4 green{0.16f, 0.42f, 0.26f, 1};
    auto* sign = propPart(propGroup(t, "sign"), "signBoard", PrimitiveMesh::Box, {0, 2.72f, 0.3f},
                          {1.7f, 0.42f, 0.1f}, {0.95f, 0.8f, 0.15f, 1});
    sign->getComponent<engine::MeshRenderer>()->material().emission = {0.45f, 0.36f, 0.05f};
    propPart(t, "booth", PrimitiveMesh::Box, {0, 1.1f, 0}, {2.f, 2.2f, 1.7f}, green);
    propPart(t, "window", PrimitiveMesh::Box, {0, 1.45f, 0.86f}, {1.6f, 0.8f, 0.02f}, {0.55f, 0.7f, 0.8f, 1});
    propPart(t, "roof", PrimitiveMesh::Box, {0, 2.32f, 0.1f}, {2.3f, 0.14f, 2.1f}, {0.12f, 0.3f, 0.2f, 1},
             true);
    propPart(t, "counter", PrimitiveMesh::Box, {0, 1.02f, 1.0f}, {2.f, 0.08f, 0.42f}, {0.7f, 0.7f, 0.68f, 1},
             true);
    propPart(t, "papers", PrimitiveMesh::Box, {-0.5f, 1.1f, 1.0f}, {0.6f, 0.1f, 0.3f}, {0.9f, 0.9f, 0.85f, 1},
             true);
    makePropDestroyable(root);
    return root;
}

// The head reaches 0.75 m forward of the pole. On a spot 0.5 m in from the kerb and facing the
// road, its centre hangs 0.25 m beyond the kerb. The solid covers the full 4.2 m of the post, but
// the trigger ends at 2.2 m.
GameObject* buildLamp() {
    GameObject* root = propBody("StreetLamp", {0.3f, 4.2f, 0.3f}, {1.2f, 2.2f, 1.2f}, 120.f);
    Transform* t = root->transform();
    // first child: the light, lit only near the player
    auto* light = propPart(propGroup(t, "light"), "lampHead", PrimitiveMesh::Box, {0, 4.08f, 0.75f},
                           {0.45f, 0.16f, 0.35f}, {1, 0.95f, 0.8f, 1});
    light->getComponent<engine::MeshRenderer>()->material().emission = {0.9f, 0.82f, 0.55f};
    propPart(t, "pole", PrimitiveMesh::Cylinder, {0, 2.1f, 0}, {0.16f, 2.1f, 0.16f}, kPropMetal);
    propPart(t, "arm", PrimitiveMesh::Box, {0, 4.12f, 0.4f}, {0.08f, 0.08f, 0.8f}, kPropMetal, true);
    propPart(t, "base", PrimitiveMesh::Box, {0, 0.2f, 0}, {0.36f, 0.4f, 0.36f}, kPropMetal, true);
    makePropDestroyable(root);
    return root;
}

// --- traffic and passers-by ------------------------------------------------------------------------------

GameObject* buildTrafficCar(int look) {
    // `look` may be any number from 0 up and wraps over three models, so 4 picks `traffic_car_1`;
    // a negative one would form a name outside that set. If the model can't be instantiated, the
    // car still gets its physics and driver, with nothing drawn.
    auto* car = GameObject::create("TrafficCar");
    car->setTag("Vehicle");
    if (GameObject* body =
            engine::instantiateModel(engine::modelPath("traffic_car_" + std::to_string(look % 3)),
                                     glm::vec3(0), glm::quat(1, 0, 0, 0), car->transform()))
        body->transform()->setLocalPosition(glm::vec3(0));
    kits::vehicles::addCar(car)->engineForce = 4500.f;
    auto* driver = car->addComponent<kits::vehicles::AiCarDriver>();
    driver->cruiseSpeed = 10.f;
    driver->cornerSpeed = 5.5f;
    return car;
}

// Asks for the current form on each call, so a change of form is followed without anyone being
// told. The result is null while there is no state manager, and callers have to allow for that.
engine::Transform* streetFocus() {
    auto* forms = game::PlayerStateManager::Instance();
    return forms ? forms->GetCurrentPlayer() : nullptr;
}

// Builds the pool shared by the four kinds of prop. No `place` callback is set, since a prop needs
// nothing beyond the spot's position and yaw.
game::StreetLifeRecycler::Pool streetPropPool(const char* name, GameObject* (*build)(), int count,
                                              std::vector<StreetSpot> spots, float spacing) {
    game::StreetLifeRecycler::Pool p;
    p.name = name;
    p.prefab = engine::Prefab(name, build);
    p.count = count;
    p.spots = std::move(spots);
    p.spacing = spacing;
    // A struck prop counts as used up, while an object without the destructible component never
    // does.
    p.spent = [](const GameObject* g) {
        const auto* d = g->getComponent<game::DestroyableStaticObject>();
        return d && d->struck();
    };
    return p;
}

// Developer markers on every waypoint of the traffic's loops, one colour per loop (eight colours round).
void streetRouteGizmos(Transform* parent, const Loops& loops) {
    Transform* all = propGroup(parent, "TrafficRoutes");
    for (std::size_t r = 0; r < loops.size(); ++r) {
        // Groups are named "1" to "8" and start again after that, so loop 8 goes into a second
        // group named "1".
        Transform* group = propGroup(all, std::to_string(r % 8 + 1).c_str());
        for (std::size_t w = 0; w < loops[r].size(); ++w) {
            auto* point = GameObject::create("Waypoint " + std::to_string(w));
            point->transform()->setParent(group, false);
            // The position is set in world space because the waypoints are world points; the extra
            // metre lifts the marker clear of the road.
            point->transform()->setPosition(loops[r][w] + glm::vec3(0, 1.f, 0));
            point->addComponent<game::EnemyPositionGizmo>();
        }
    }
}

} // namespace

// `look` is captured by value, so each car built from this template has the same model, unlike
// those of the traffic pool.
engine::Prefab trafficCarTemplate(int look) {
    return engine::Prefab("TrafficCar", [look] { return buildTrafficCar(look); });
}

game::StreetLifeRecycler* addStreetLife(const CityLayout& layout, const CitySettings& city,
                                        const StreetLifeSettings& settings) {
    auto* root = GameObject::create("StreetLife");
    auto* life = root->addComponent<game::StreetLifeRecycler>();
    life->focus = streetFocus;

    // traffic on the city's road loops, and on any recorded with the waypoint tool
    Loops loops = layout.loopSet(CitySets::carRoutes);
    // Recorded loops go after the city's own, which leaves the indices of the city's loops
    // unchanged: with 4 of those, the first recorded one is route 4.
    if (const auto recorded = game::CreatingWayPointSystem::routesFile(); !recorded.empty())
        for (auto& loop : game::CreatingWayPointSystem::loadLoops(recorded))
            loops.push_back(std::move(loop));
    // From here on the list is const and shared by the `place` callback and the drivers it sets
    // up. It therefore outlives this function, and the route indices in the spots stay valid.
    auto roads = std::make_shared<const Loops>(std::move(loops));
    if (game::EnemyPositionGizmo::drawing()) streetRouteGizmos(root->transform(), *roads);
    // The recording tool is made just when a file to record to is named. It follows the same focus
    // as the recycler, so loops are laid down by moving the player about.
    if (const auto file = game::CreatingWayPointSystem::recordFile(); !file.empty()) {
        auto* tool =
            GameObject::create("CreatingWayPointSystem")->addComponent<game::CreatingWayPointSystem>();
        tool->target = streetFocus;
        tool->file = file;
    }
    game::StreetLifeRecycler::Pool traffic;
    traffic.name = "Traffic";
    traffic.count = settings.cars;
    traffic.spacing = 22;
    traffic.clearance = 7; // the missions' cars drive the same roads
    traffic.spots = streetLoopSpots(*roads);
    // The counter lives inside the factory, so successive cars take looks 0, 1, 2 and then 0
    // again.
    traffic.prefab = engine::Prefab("TrafficCar", [n = 0]() mutable { return buildTrafficCar(n++); });
    traffic.place = [roads](GameObject* car, const StreetSpot& s) {
        // Checks the index before using it, as a spot need not belong to a loop. Without a valid
        // route the car is still moved to the spot below, but gets no new loop to drive.
        if (auto* d = car->getComponent<kits::vehicles::AiCarDriver>();
            d && s.route >= 0 && static_cast<std::size_t>(s.route) < roads->size()) {
            // The route goes in before `startAt`, whose argument is an index into it. The car
            // already stands on the spot's waypoint, so it heads for the following one, which is
            // also where its yaw points.
            d->route = (*roads)[static_cast<std::size_t>(s.route)];
            d->network = roads;
            d->startAt(s.waypoint + 1);
        }
        // The move goes through the vehicle rather than the transform, and ends 0.2 m above the
        // spot so that the car comes down onto the road instead of starting in it.
        if (auto* v = car->getComponent<kits::vehicles::RaycastVehicle>())
            v->teleport(s.position + glm::vec3(0, 0.2f, 0), s.yawDegrees);
    };
    life->pools.push_back(std::move(traffic));

    // passers-by round the blocks, every other loop walked the other way
    const auto bs = streetBlocks(layout, city.roadWidth);
    auto walks = std::make_shared<Loops>();
    // One loop per block, in the same order, so a walker's route index is also its block's index.
    for (std::size_t k = 0; k < bs.size(); ++k) {
        // Walkers keep to the middle of a narrow pavement and at most 1.8 m from the kerb on a
        // wide one: a width of 3 gives 1.5, a width of 5 gives 1.8.
        auto loop = streetPavementLoop(bs[k], std::min(1.8f, city.sidewalkWidth * 0.5f));
        // Must happen before the spots are made, since both their yaw and their waypoint numbers
        // come from the order of the points.
        if (k % 2 == 1) std::reverse(loop.begin(), loop.end());
        walks->push_back(std::move(loop));
    }
    game::StreetLifeRecycler::Pool people;
    people.name = "Civilians";
    people.count = settings.civilians;
    people.spacing = 9;
    people.spots = streetLoopSpots(*walks);
    // The counter moves on after a successful build, so template 0 becomes "Passerby1". A failed
    // build returns null and leaves the same template to be tried next time.
    people.prefab = engine::Prefab("Civilian", [n = 0]() mutable {
        GameObject* c = opponents::civilianTemplate(n).build();
        if (c) c->setName("Passerby" + std::to_string(++n));
        return c;
    });
    people.place = [walks = std::shared_ptr<const Loops>(walks)](GameObject* c, const StreetSpot& s) {
        // A walker with an agent is warped, so that the agent and its navigation position agree,
        // and its old path is dropped or it would walk back towards it. Without an agent, or when
        // the warp fails, the transform is set directly.
        if (auto* agent = c->getComponent<engine::NavMeshAgent>(); agent && agent->warp(s.position))
            agent->resetPath();
        else
            c->transform()->setPosition(s.position);
        if (auto* w = c->getComponent<opponents::SidewalkWalker>();
            w && s.route >= 0 && static_cast<std::size_t>(s.route) < walks->size()) {
            w->route = (*walks)[static_cast<std::size_t>(s.route)];
            // Wraps at the end of the loop: from waypoint 11 of 12 the next is 0. The size can't
            // be zero here, as a pavement loop has at least its four corners.
            w->next = (s.waypoint + 1) % static_cast<int>(w->route.size());
        }
    };
    // A civilian who has given up is replaced in the same way as a struck prop.
    people.spent = [](const GameObject* g) {
        const auto* c = g->getComponent<game::CivilianAiController>();
        return c && c->hasGivenUp();
    };
    life->pools.push_back(std::move(people));

    // props along the kerbs, each kind at its own places along a block's edges
    life->pools.push_back(streetPropPool("Hydrants", buildHydrant, settings.hydrants,
                                         streetKerbSpots(bs, 0.7f, {0.12f, 0.62f}), 14));
    // Benches stand at the inner side of the pavement, 3.4 m from the kerb when it is 4 m wide,
    // which leaves the walkers' line free.
    life->pools.push_back(streetPropPool("Benches", buildBench, settings.benches,
                                         streetKerbSpots(bs, city.sidewalkWidth - 0.6f, {0.38f, 0.86f}), 16));
    life->pools.push_back(streetPropPool("Kiosks", buildKiosk, settings.kiosks,
                                         streetKerbSpots(bs, city.sidewalkWidth * 0.5f, {0.5f}), 40));
    // The fractions differ for each kind so that props don't share a place: on a 48 m edge the
    // lamp stands at 2.4 m, hydrants at 5.8 and 29.8, the kiosk at 24, and benches at 18.2 and
    // 41.3. Check a new kind against these.
    life->pools.push_back(
        streetPropPool("Lamps", buildLamp, settings.lamps, streetKerbSpots(bs, 0.5f, {0.05f}), 14));
    return life;
}

engine::GameObject* lendTrafficCar(const glm::vec3& near) {
    auto* life = engine::findObjectOfType<game::StreetLifeRecycler>();
    auto* traffic = life ? life->pool("Traffic") : nullptr;
    // Besides a scene without street life, this covers a pool without spots, where `min_element`
    // would return the end iterator and the dereference below would be invalid.
    if (!traffic || traffic->spots.empty()) return nullptr;
    // Distance is measured in a straight line, height included, not along the roads; of equally
    // near spots the first wins. The spot also carries the route and waypoint that the `place`
    // callback needs.
    const auto nearest = std::min_element(
        traffic->spots.begin(), traffic->spots.end(), [&](const StreetSpot& a, const StreetSpot& b) {
            return glm::distance(a.position, near) < glm::distance(b.position, near);
        });
    return life->lend("Traffic", *nearest);
}

} // namespace content::city
