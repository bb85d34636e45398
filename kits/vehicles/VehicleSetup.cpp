/*
 * Turns a bare object into a drivable motorbike, car or flying bike by adding a box collider, a
 * rigid body and a controller, in that order. RaycastVehicle::awake() takes the body already
 * there, so it runs with the mass set here. Wheels and tuning are filled in after that controller
 * is added; its fixedUpdate() builds the Bullet vehicle anew when the wheel count differs.
 */
#include "kits/vehicles/VehicleSetup.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/FlyingVehicle.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace kits::vehicles {

RaycastVehicle* addMotorbike(engine::GameObject* root, const MotorbikeParts& parts) {
    auto* frame = root->addComponent<engine::BoxCollider>();
    frame->setSize({0.5f, 0.55f, 1.9f});
    frame->setCenter({0, 0.85f, 0});
    auto* rb = root->addComponent<engine::Rigidbody>();
    rb->setMass(220.f);
    auto* v = root->addComponent<RaycastVehicle>();
    const float r = 0.34f;
    v->wheels = {{{0, 0.7f, 0.75f}, r, true, parts.frontWheel},
                 {{0, 0.7f, -0.75f}, r, false, parts.rearWheel}};
    v->balanceAssist = true;
    v->rollInfluence = 0.f;
    // a city bike: 0-100 km/h in about 5 s, 110 km/h flat out (boost 135), about 1 g of braking, and
    // cornering held to 1.5 g so it leans hard but cannot turn on the spot at speed
    v->engineForce = 1900.f;
    v->torqueFalloff = 1.f;
    v->brakeForce = 27.f;
    v->topSpeed = 30.5f;
    v->maxSteerDegrees = 30.f;
    v->maxTurnRate = 65.f;
    // Limits the turn rate to 15 / speed in rad/s, which drops below 65 degrees per second from
    // about 13 m/s up: at 30 m/s it leaves 0.5 rad/s, about 29 degrees per second.
    v->maxCornering = 15.f;
    v->maxLeanDegrees = 42.f;
    v->wheelFriction = 2.6f;
    v->driftFriction = 1.1f;
    v->leanVisual = parts.leanBody;
    return v;
}

RaycastVehicle* addCar(engine::GameObject* root) {
    auto* body = root->addComponent<engine::BoxCollider>();
    body->setSize({1.7f, 0.8f, 4.2f});
    body->setCenter({0, 0.85f, 0});
    auto* rb = root->addComponent<engine::Rigidbody>();
    rb->setMass(1200.f);
    auto* v = root->addComponent<RaycastVehicle>();
    const float r = 0.36f, x = 0.78f, z = 1.35f, y = 0.72f;
    v->wheels = {{{-x, y, z}, r, true, {}},
                 {{x, y, z}, r, true, {}},
                 {{-x, y, -z}, r, false, {}},
                 {{x, y, -z}, r, false, {}}};
    // Applied to each rear wheel, so the two together push with up to 14000 N before boost.
    v->engineForce = 7000.f;
    v->brakeForce = 220.f;
    v->antiRoll = 6.f;
    v->rollInfluence = 0.02f;
    return v;
}

FlyingVehicle* addFlyingBike(engine::GameObject* root) {
    auto* hull = root->addComponent<engine::BoxCollider>();
    hull->setSize({1.1f, 0.7f, 2.3f});
    hull->setCenter({0, 0.75f, 0});
    auto* rb = root->addComponent<engine::Rigidbody>();
    rb->setMass(250.f);
    return root->addComponent<FlyingVehicle>();
}

} // namespace kits::vehicles
