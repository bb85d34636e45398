#include <cmath>
#include <iterator>

#include "content/city/City.h"
#include "content/garage/GarageScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace content::garage {

namespace {

// Where each arena's picture is taken from: a point above the city and a point it looks at, x and z as
// fractions of the city's extent and y in metres, so the views follow the generated layout. The arenas
// are wide road areas: low shots along the streets the cars race on.
struct View {
    glm::vec3 eye;
    glm::vec3 target;
};
const View kArenaViews[] = {
    {{0.45f, 14, 0.40f}, {0.60f, 2, 0.55f}}, {{0.92f, 18, 0.85f}, {0.70f, 0, 0.62f}},
    {{0.15f, 12, 0.62f}, {0.35f, 3, 0.48f}}, {{0.55f, 70, 0.05f}, {0.55f, 0, 0.45f}},
    {{0.66f, 34, 0.94f}, {0.48f, 0, 0.72f}},
};

glm::vec3 inCity(const city::CityLayout& l, glm::vec3 f) {
    return {l.min.x + (l.max.x - l.min.x) * f.x, f.y, l.min.z + (l.max.z - l.min.z) * f.z};
}

class ArenaViewCamera : public engine::Behaviour {
protected:
    void awake() override {
        answerInt("ShowView", [this](int i) { show(i); });
        show(0);
    }

private:
    void show(int i) {
        const city::City* c = city::City::find();
        if (!c) return;
        const View& v = kArenaViews[static_cast<std::size_t>(std::abs(i)) % std::size(kArenaViews)];
        transform()->setPosition(inCity(c->layout(), v.eye));
        transform()->lookAt(inCity(c->layout(), v.target));
    }
};

} // namespace

void registerArenaViewsScene() {
    engine::SceneManager::registerScene(kArenaViewsScene, [] {
        city::CitySettings settings;
        settings.dynamicProps = false;
        city::buildCity(settings);
        city::applyCityLighting();
        engine::GameObject* camObj = engine::GameObject::create("ArenaViewCamera");
        auto* cam = camObj->addComponent<engine::Camera>();
        cam->setFarClipPlane(900);
        cam->setFieldOfView(60);
        camObj->addComponent<ArenaViewCamera>();
    });
}

} // namespace content::garage
