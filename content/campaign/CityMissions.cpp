#include "content/campaign/CityMissions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/city/StreetLife.h"
#include "content/opponents/Opponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/ui/Text.h"
#include "game/ai/ChaseVehicle.h"
#include "game/ai/EnemyContainer.h"
#include "game/gameplay/TimeManager.h"
#include "game/gameplay/TimeScript.h"
#include "game/missions/CapturePoint.h"
#include "game/missions/DrugDealManager.h"
#include "game/missions/MegaMissionManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionMarker.h"
#include "game/missions/MissionTimeLimit.h"
#include "game/missions/MissionsDoneLabel.h"
#include "game/missions/ReachPoint.h"
#include "game/missions/SemiMission.h"
#include "game/ui_framework/UiLook.h"
#include "kits/minimap/MinimapBlip.h"
#include "kits/vehicles/AiCarDriver.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"

namespace content::campaign {

using engine::GameObject;
using engine::Transform;

namespace {

constexpr glm::vec4 kMarkerGold{1.f, 0.78f, 0.1f, 1.f};
constexpr glm::vec4 kDestinationGreen{0.2f, 0.95f, 0.4f, 1.f};

// An unlit glowing shape under `parent`, for beacons and zones seen from afar.
GameObject* glow(Transform* parent, const std::string& name, engine::PrimitiveMesh mesh, glm::vec3 at,
                 glm::vec3 scale, glm::vec4 colour) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition(at);
    go->transform()->setLocalScale(scale);
    auto* r = go->addComponent<engine::MeshRenderer>(mesh, colour);
    r->material().unlit = true;
    r->material().emission = glm::vec3(colour);
    return go;
}

// A place in the city: the marker model with a tall beacon over it (its first child, what comes and
// goes) and a trigger volume a bike or the robot rides into.
GameObject* markerPlace(const std::string& name, glm::vec3 at, glm::vec4 colour, float beaconHeight) {
    auto* place = GameObject::create(name);
    place->transform()->setPosition(at);
    auto* shown = GameObject::create("beacon");
    shown->transform()->setParent(place->transform(), false);
    if (GameObject* gate = engine::instantiateModel(engine::modelPath("mission_marker"), at,
                                                    glm::quat(1, 0, 0, 0), shown->transform()))
        gate->transform()->setLocalPosition(glm::vec3(0));
    glow(shown->transform(), "light", engine::PrimitiveMesh::Cylinder, {0, beaconHeight * 0.5f, 0},
         {0.5f, beaconHeight, 0.5f}, colour);
    auto* zone = place->addComponent<engine::BoxCollider>();
    zone->setSize({10, 6, 10});
    zone->setCenter({0, 3, 0});
    zone->setIsTrigger(true);
    auto* dot = place->addComponent<kits::minimap::MinimapBlip>();
    dot->color = colour;
    dot->size = 7.f;
    return place;
}

// A destination a reach mission puts in the city: a green gate that completes the mission when reached.
engine::Prefab destinationTemplate() {
    return engine::Prefab("Destination", [] {
        GameObject* place = markerPlace("Destination", glm::vec3(0), kDestinationGreen, 14.f);
        place->setTag("ReachPoint");
        place->addComponent<game::ReachPoint>();
        return place;
    });
}

// A soldier of a mission: a red dot on the map over it.
engine::Prefab missionSoldier(const engine::Prefab& look) {
    return engine::Prefab(look.name(), [look] {
        GameObject* go = look.build();
        if (go) go->addComponent<kits::minimap::MinimapBlip>();
        return go;
    });
}

// A car of the city's traffic that a chase can send running: lent out of the street life for good (where
// the scene has none, a car of the same make put on the road loop), driven as a getaway car that waits for
// nobody, worn down by the player's shots.
GameObject* chaseCar(int index, const std::vector<glm::vec3>& route) {
    const std::size_t at = (static_cast<std::size_t>(index) * 5) % route.size();
    const glm::vec3 p = route[at], q = route[(at + 1) % route.size()];
    GameObject* car = city::lendTrafficCar(p);
    if (!car) {
        car = engine::instantiate(city::trafficCarTemplate(index), p + glm::vec3(0, 0.2f, 0),
                                  glm::angleAxis(std::atan2(q.x - p.x, q.z - p.z), glm::vec3(0, 1, 0)));
        if (!car) return nullptr;
        if (auto* driver = car->getComponent<kits::vehicles::AiCarDriver>()) driver->route = route;
    }
    car->setName("ChaseCar" + std::to_string(index + 1));
    if (auto* body = car->getComponent<kits::vehicles::RaycastVehicle>()) body->engineForce = 5200.f;
    if (auto* driver = car->getComponent<kits::vehicles::AiCarDriver>()) {
        driver->cruiseSpeed = 13.f;
        driver->yieldToTraffic = false;
    }
    car->addComponent<game::ChaseVehicle>();
    car->addComponent<kits::minimap::MinimapBlip>()->color = {1.f, 0.5f, 0.1f, 1.f};
    return car;
}

// The points of `set` nearest to `centre`, at most `count`.
std::vector<glm::vec3> nearest(std::vector<glm::vec3> set, glm::vec3 centre, std::size_t count) {
    std::sort(set.begin(), set.end(), [&](const glm::vec3& a, const glm::vec3& b) {
        return glm::distance(a, centre) < glm::distance(b, centre);
    });
    set.resize(std::min(set.size(), count));
    return set;
}

// Spawn point objects for a mission at `points`, under the mission's object.
std::vector<engine::Ref<Transform>> spawnPoints(GameObject* mission, const std::vector<glm::vec3>& points) {
    std::vector<engine::Ref<Transform>> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* p = GameObject::create("SpawnPoint " + std::to_string(i + 1));
        p->transform()->setParent(mission->transform(), false);
        p->transform()->setPosition(points[i]);
        out.push_back(p->transform());
    }
    return out;
}

// One concrete mission of the city.
struct MissionPlan {
    std::string name;         // the object's name
    std::string heading;      // the briefing's heading
    glm::vec3 centre{0.f};    // where in the city
    int opponents = 4;        // how many it spawns
    float timeLimit = 0;      // seconds on the countdown, 0 for none
    bool dealObjects = false; // a chase with the gang's goods left at the scene
};

game::SemiMission* semiMission(GameObject* parent, const MissionPlan& plan,
                               const std::vector<glm::vec3>& places) {
    auto* go = GameObject::create(plan.name);
    go->transform()->setParent(parent->transform(), false);
    auto* m = go->addComponent<game::SemiMission>();
    m->position = spawnPoints(go, places);
    m->totalEnemiesToSpawn = plan.opponents;
    m->startHeading = plan.heading;
    m->endHeading = "MISSION COMPLETE";
    m->hasTimeLimit = plan.timeLimit > 0;
    m->startTime = plan.timeLimit;
    if (m->hasTimeLimit) go->addComponent<game::MissionTimeLimit>()->mission = m;
    if (plan.dealObjects) {
        m->aiMission = true;
        auto* deal = go->addComponent<game::DrugDealManager>();
        for (int i = 0; i < 2; ++i) {
            deal->gm.push_back(engine::Prefab("DealCrate", [] {
                return engine::instantiateModel(engine::modelPath("crate"), glm::vec3(0),
                                                glm::quat(1, 0, 0, 0));
            }));
            auto* spot = GameObject::create("DealSpot " + std::to_string(i + 1));
            spot->transform()->setParent(go->transform(), false);
            spot->transform()->setPosition(plan.centre +
                                           glm::vec3(3.5f * static_cast<float>(i) - 1.75f, 0, 6));
            deal->lm.push_back(spot->transform());
        }
        m->drug = deal;
    }
    return m;
}

// The countdown on the HUD, top centre, hidden until a timed mission starts.
void countdown(GameObject* root, GameObject* hud) {
    auto* timerObject = game::UiLook::element(hud, "MissionTimer", {0.5f, 1.f}, {170, 56}, {0, -112});
    game::UiLook::panelBackground(timerObject);
    auto* script = timerObject->addComponent<game::TimeScript>();
    script->timerText = game::UiLook::label(timerObject, "timerText", "0:0", game::TextStyles::HeadingStyleB);
    timerObject->setActive(false);
    auto* manager = root->addComponent<game::TimeManager>();
    manager->timer = timerObject;
}

// What missions spawn: soldiers, passers-by, destinations and the traffic to chase.
void enemyContainer(GameObject* root, const city::CityLayout& layout) {
    auto* container = root->addComponent<game::EnemyContainer>();
    for (const engine::Prefab& look : opponents::soldierTemplates())
        container->enemies.push_back(missionSoldier(look));
    for (int i = 0; i < opponents::kCivilianLooks; ++i)
        container->civilians.push_back(opponents::civilianTemplate(i));
    container->chasePoint.push_back(destinationTemplate());
    const auto& routes = layout.loopSet(city::CitySets::carRoutes);
    for (int i = 0; i < 4 && !routes.empty(); ++i) {
        const auto& route = routes[static_cast<std::size_t>(i) % routes.size()];
        if (route.size() >= 2)
            if (GameObject* car = chaseCar(i, route)) container->aiCars.push_back(car);
    }
}

// The managers' pools of briefings and debriefings.
game::MegaMissionManager* missionPools(GameObject* root) {
    auto* mega = root->addComponent<game::MegaMissionManager>();
    mega->objectiveStartShooting = {
        "Armed gang members have taken this block. Clear them out before they dig in.",
        "Shots reported on these streets. Find the shooters and bring them down.",
        "The gang is collecting protection money here. Break up the crew."};
    mega->objectiveStartCarChase = {
        "A getaway car is leaving the scene of a deal. Chase it down and stop it.",
        "Stolen goods are on the move. Catch the cars before they vanish into traffic."};
    mega->objectiveEnd = {"Good work, officer. The streets are a little safer tonight.",
                          "Target neutralised. Head back out on patrol.",
                          "Nicely done. Headquarters is impressed."};
    return mega;
}

} // namespace

GameObject* addCityMissions(const city::CityLayout& layout, GameObject* hud, const glm::vec3& playerSpawn) {
    auto* root = GameObject::create("Missions");
    enemyContainer(root, layout);
    game::MegaMissionManager* mega = missionPools(root);
    countdown(root, hud);

    // the districts: the corners and the middle of the street grid, and the harbour's quay
    const glm::vec3 lo = layout.min, hi = layout.max;
    const auto at = [&](float fx, float fz) {
        return glm::vec3(lo.x + (hi.x - lo.x) * fx, 0, lo.z + (hi.z - lo.z) * fz);
    };
    std::vector<glm::vec3> roadPoints;
    for (float x : layout.roadX)
        for (float z : layout.roadZ)
            roadPoints.push_back({x, 0, z});
    for (const glm::vec3& p : layout.pointSet(city::CitySets::missionSpawns))
        roadPoints.push_back(p);
    const glm::vec3 quay(0.5f * (lo.x + hi.x), 0, layout.quayEdgeZ - 8.f);

    // the markers: the first at the next crossing east of the player's start (off the way to the level's
    // opponents, so nobody starts a mission by walking to the fight), the others about the districts
    std::vector<glm::vec3> markerPlaces = {playerSpawn + glm::vec3(58, 0, 0), at(0.3f, 0.25f),
                                           at(0.65f, 0.35f), at(0.4f, 0.6f)};
    // none in the market square, where the first level's fight is: riding to it starts no mission
    std::vector<glm::vec3> markerRoads = roadPoints;
    if (const city::District* market = layout.district(city::CityDistricts::marketSquare))
        std::erase_if(markerRoads, [market](const glm::vec3& p) {
            return glm::distance(glm::vec2(p.x, p.z), glm::vec2(market->centre.x, market->centre.z)) <
                   market->radius + 15.f;
        });
    for (glm::vec3& place : markerPlaces)
        place = nearest(markerRoads.empty() ? roadPoints : markerRoads, place, 1).front();

    struct Kind {
        game::MissionName name;
        std::vector<MissionPlan> first, second;
    };
    const std::vector<Kind> kinds = {
        {game::MissionName::Enemies,
         {{"Mission Market Raid", "MARKET RAID", at(0.3f, 0.35f), 4}},
         {{"Mission Dockside Crew", "DOCKSIDE CREW", quay, 5},
          {"Mission East Blocks", "EAST BLOCKS", at(0.8f, 0.5f), 4}}},
        {game::MissionName::Chase,
         {{"Mission Getaway", "GETAWAY", at(0.5f, 0.3f), 1, 0, true}},
         {{"Mission Convoy", "CONVOY", at(0.7f, 0.7f), 2, 150}}},
        {game::MissionName::MissionReach,
         {{"Mission Backup Call", "BACKUP CALL", at(0.85f, 0.85f), 1, 60}},
         {{"Mission Witness", "WITNESS PICK-UP", at(0.15f, 0.8f), 1, 75}}},
        {game::MissionName::MissionCapture,
         {{"Mission Hold The Square", "HOLD THE SQUARE", at(0.5f, 0.55f), 2, 90}},
         {{"Mission Hold The Quay", "HOLD THE QUAY", quay, 2, 90}}},
    };
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const Kind& kind = kinds[k];
        const std::string text = game::missionNameText(kind.name);
        // a chase's cars start a block or so down the road from its marker, where the rider sees them
        // drive off, not on top of the rider who has just ridden in
        std::vector<glm::vec3> starts = roadPoints;
        if (kind.name == game::MissionName::Chase)
            std::erase_if(starts,
                          [&](const glm::vec3& p) { return glm::distance(p, markerPlaces[k]) < 40.f; });
        auto* managerObject = GameObject::create("MissionManager " + text);
        managerObject->transform()->setParent(root->transform(), false);
        auto* manager = managerObject->addComponent<game::MissionManager>();
        manager->missionName = kind.name;
        for (const auto* plans : {&kind.first, &kind.second})
            for (const MissionPlan& plan : *plans) {
                // a destination stands on the road nearest the mission's place (a block's middle is
                // buildings nobody rides into); fights and chases start round it
                const std::size_t places = kind.name == game::MissionName::MissionReach ? 1 : 6;
                const auto points = nearest(
                    starts, kind.name == game::MissionName::Chase ? markerPlaces[k] : plan.centre, places);
                auto* mission = semiMission(managerObject, plan, points);
                (plans == &kind.first ? manager->semiMission : manager->portMission).push_back(mission);
                if (kind.name == game::MissionName::MissionCapture) {
                    auto* point = GameObject::create("CapturePoint " + plan.heading);
                    point->transform()->setParent(mission->transform(), false);
                    point->transform()->setPosition(plan.centre);
                    glow(point->transform(), "zone", engine::PrimitiveMesh::Cylinder, {0, 0.05f, 0},
                         {24, 0.1f, 24}, {0.2f, 0.6f, 1.f, 0.5f});
                    auto* capture = point->addComponent<game::CapturePoint>();
                    capture->mission = mission;
                    capture->holdSeconds = 25;
                    mission->holdPoint = point;
                }
            }
        mega->missions.push_back(manager);
    }

    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string text = game::missionNameText(kinds[i].name);
        GameObject* marker = markerPlace("MissionMarker " + text, markerPlaces[i], kMarkerGold, 24.f);
        marker->transform()->setParent(root->transform(), true);
        marker->setTag("MissionMarker");
        marker->addComponent<game::MissionMarker>()->missionType = text;
    }
    return root;
}

void addMissionsDoneLabel(GameObject* pausePanel) {
    auto* corner = game::UiLook::element(pausePanel, "missionsDone", {1.f, 1.f}, {220, 40}, {-130, -44});
    auto* count = corner->addComponent<game::MissionsDoneLabel>();
    count->label = game::UiLook::label(corner, "missionsDoneText", "", game::TextStyles::ContentStyleB,
                                       engine::ui::TextAnchor::MiddleRight);
}

} // namespace content::campaign
