/*
 * Builds a robot and two cars with their side objects and cameras, wires them into a PlayerManager
 * and hands the whole set to the tests. The forms, side objects and cameras start inactive, so
 * whatever is active afterwards was switched on by the manager. The manager's own object is
 * activated last, once its fields are filled. The tests create their TestWorld first and run a
 * frame before they read which form was chosen.
 */
#pragma once
// The garage player's car and robot, built bare (no models, no HUD) on flat ground.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/garage/PlayerCarHealth.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "kits/minimap/MinimapView.h"
#include "kits/vehicles/ChaseCamera.h"
#include "kits/vehicles/VehicleSetup.h"
#include "tests/kits/KitFixtures.h"

namespace garageplay_test {

using engine::GameObject;

struct GarageForms {
    GameObject* robot = nullptr;
    GameObject* cars[2] = {nullptr, nullptr};
    GameObject *robotStuff = nullptr, *carStuff = nullptr, *robotCam = nullptr, *carCam = nullptr;
    GameObject* marker = nullptr;
    game::PlayerManager* manager = nullptr;

    /// Builds the forms; "Tu" is set to `tutorialDone` first, `selectedCar` picks the car.
    explicit GarageForms(int tutorialDone, int selectedCar = 1) {
        // Stored before the manager's object is activated, so the value is in place whenever the
        // manager reads it. The tests expect 0 to start on the robot and 1 in the chosen car.
        engine::PlayerPrefs::setInt("Tu", tutorialDone);
        kits_test::ground();
        robot = GameObject::create("robot");
        robot->setTag("Player");
        robot->addComponent<game::RobotCharacterController>();
        robot->setActive(false);
        for (int i = 0; i < 2; ++i) {
            cars[i] = GameObject::create("car " + std::to_string(i));
            cars[i]->setTag("Player");
            kits::vehicles::addCar(cars[i]);
            cars[i]->addComponent<game::PlayerCarHealth>();
            cars[i]->setActive(false);
        }
        robotStuff = GameObject::create("robotStuff");
        carStuff = GameObject::create("carStuff");
        robotCam = GameObject::create("robotCamera");
        carCam = GameObject::create("carCamera");
        carCam->addComponent<kits::vehicles::ChaseCamera>();
        for (GameObject* o : {robotStuff, carStuff, robotCam, carCam})
            o->setActive(false);
        marker = GameObject::create("minimapPlayer");
        auto* holder = GameObject::create("PlayerManager");
        // Kept inactive while the component is added and filled, so that the manager does not
        // start up with null fields.
        holder->setActive(false);
        manager = holder->addComponent<game::PlayerManager>();
        manager->robot = robot;
        // The order matters: selectedCar is an index into this list, so the default 1 picks
        // cars[1].
        manager->PoliceCars = {cars[0], cars[1]};
        manager->selectedCar = selectedCar;
        // The camera is listed with its form's group and again on its own below, because the
        // manager switches forms as groups but can also swap cameras alone.
        manager->carstuff = {carStuff, carCam};
        manager->robotStuff = {robotStuff, robotCam};
        manager->carCamera = carCam;
        manager->robotCamera = robotCam;
        manager->minimapPlayer = marker;
        holder->setActive(true);
    }
    // Reads the manager's choice, not the cars array, so it is meaningful once the manager has
    // run. carHealth() dereferences the result without a check.
    GameObject* car() const { return manager->car.get(); }
    game::RobotCharacterController* character() const {
        return robot->getComponent<game::RobotCharacterController>();
    }
    game::PlayerCarHealth* carHealth() const { return car()->getComponent<game::PlayerCarHealth>(); }
};

} // namespace garageplay_test
