#include <vector>

#include "content/common/ViewTableCamera.h"
#include "content/garage/ArenaScene.h"
#include "content/garage/GarageScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace content::garage {

namespace {

// Where each arena's picture is taken from, in metres over the arena yard (its centre at the origin, the
// player's car starting at the south wall): the whole yard, the start line, the crates, the kicker ramps
// and the enemies' corner, so each thumbnail reads differently.
const std::vector<CameraView> kArenaViews = {
    {{-66, 30, -72}, {0, 0, -4}},      // the yard from its south-west corner
    {{-6, 3.2f, -68}, {2, 1.5f, -25}}, // behind the start line, towards the first ramp
    {{58, 8, -52}, {-6, 0, -12}},      // across the crates from the east wall
    {{0, 95, -30}, {0, 0, -2}},        // straight over the yard
    {{-46, 6, 60}, {8, 1, 34}},        // the north kicker and the enemies' gate
};

} // namespace

void registerArenaViewsScene() {
    engine::SceneManager::registerScene(kArenaViewsScene, [] {
        // the arena exactly as it is played, with its cars, seen from the picture camera on top
        buildArenaScene();
        for (engine::ui::Canvas* c : engine::findObjectsOfType<engine::ui::Canvas>(true))
            c->gameObject()->setActive(false); // pictures of the place, not of the play interface
        // the play cameras step aside: the picture camera is the main one, which the shadows follow
        for (engine::Camera* c : engine::findObjectsOfType<engine::Camera>(true)) {
            c->gameObject()->setTag("Untagged");
            c->setEnabled(false);
        }
        engine::GameObject* camObj = engine::GameObject::create("ArenaViewCamera");
        camObj->setTag("MainCamera");
        auto* cam = camObj->addComponent<engine::Camera>();
        cam->setDepth(50);
        cam->setFarClipPlane(900);
        cam->setFieldOfView(55);
        auto* views = camObj->addComponent<ViewTableCamera>();
        views->views = kArenaViews;
    });
}

} // namespace content::garage
