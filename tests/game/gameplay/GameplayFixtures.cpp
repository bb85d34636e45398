/*
 * Builds the scene for tests that change between the player's forms: flat ground, a minimap and
 * three sets of forms, all handed to one PlayerStateManager. It needs a running TestWorld. The
 * manager is kept inactive until its lists and map are filled, because it picks its forms on being
 * activated.
 */
#include "tests/game/gameplay/GameplayFixtures.h"

#include "content/campaign/CampaignData.h"
#include "game/data/GameManager.h"

namespace gameplay_test {

using engine::GameObject;

Forms::Forms(int chosenRobot, int chosenBike) {
    kits_test::ground();
    // A negative robot means no registry at all, and the bike choice is then ignored. Neither
    // index is checked against the three forms built, so a test can ask for one that does not
    // exist.
    if (chosenRobot >= 0) {
        auto* holder = GameObject::create("GameManager");
        content::campaign::addCampaignRegistry(holder);
        auto* gm = holder->getComponent<game::GameManager>();
        gm->selectedRoot = chosenRobot;
        gm->bikeSelected = chosenBike;
    }
    auto* mapObject = GameObject::create("Minimap");
    map = mapObject->addComponent<kits::minimap::MinimapView>();
    // the manager's creation runs when its object is made active, after the forms are set
    auto* managerObject = GameObject::create("PlayerStateManager");
    managerObject->setActive(false);
    manager = managerObject->addComponent<game::PlayerStateManager>();
    for (int i = 0; i < 3; ++i) {
        auto* r = GameObject::create("Robot " + std::to_string(i));
        r->addComponent<game::RobotCharacterController>();
        // Every form starts hidden, so one that is visible later was switched on by the manager.
        r->setActive(false);
        robots.push_back(r);
        auto* b = GameObject::create("Bike " + std::to_string(i));
        kits::vehicles::addMotorbike(b);
        b->addComponent<game::PlayerHealthBike>();
        b->setActive(false);
        bikes.push_back(b);
        auto* f = GameObject::create("FlyBike " + std::to_string(i));
        kits::vehicles::addFlyingBike(f);
        f->addComponent<game::PlayerHealthBike>();
        f->setActive(false);
        flyBikes.push_back(f);
        manager->robots.push_back(r);
        manager->bikes.push_back(b);
        manager->flyBikes.push_back(f);
    }
    manager->map = map;
    managerObject->setActive(true);
}

} // namespace gameplay_test
