/*
 * Builds a demonstration scene entirely in code: a block city of primitive shapes, a sun, an
 * orbiting main camera with a corner map, and an interface whose button counts its presses.
 * buildShowcase runs the steps in order: the city answers its extent, the cameras are sized from
 * it, and the interface answers the button, which is then wired to the controller. The controller
 * and the interface share no pointer to the label; they meet through the object name
 * "ShowcaseLabel". Registering the scene stores a copy of the options for later builds.
 */
#include "content/showcase/ShowcaseScene.h"

#include "content/FrontEnds.h"

#include <cmath>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::showcase {

using engine::GameObject;
using engine::MeshRenderer;
using engine::PrimitiveMesh;

namespace {

// Position and scale are local to `parent`, or to the world when it is null. The parent is set
// first, so the values written afterwards count in its space.
GameObject* shape(const std::string& name, PrimitiveMesh mesh, glm::vec3 position, glm::vec3 scale,
                  glm::vec4 color, GameObject* parent) {
    GameObject* o = GameObject::create(name);
    if (parent) o->transform()->setParent(parent->transform(), false);
    o->transform()->setLocalPosition(position);
    o->transform()->setLocalScale(scale);
    o->addComponent<MeshRenderer>(mesh, color);
    return o;
}

// Needs a parent, unlike `shape`. The text's rectangle is left as created, so each caller places
// or stretches it afterwards.
engine::ui::Text* label(GameObject* parent, const std::string& name, const std::string& text, int size) {
    GameObject* o = GameObject::create(name);
    o->transform()->setParent(parent->transform(), false);
    auto* t = o->addComponent<engine::ui::Text>();
    t->setText(text);
    t->setFontSize(size);
    return t;
}

} // namespace

// Angle 0 puts the camera at -z of the centre, and 90 at +x. The position is set before lookAt,
// since the direction to the centre depends on it.
void OrbitCamera::place() {
    float a = glm::radians(angle);
    glm::vec3 p = center + glm::vec3(std::sin(a) * radius, height, -std::cos(a) * radius);
    transform()->setPosition(p);
    transform()->lookAt(center);
}

// Wrapping at 360 keeps the angle small, so a long run doesn't lose float precision: 359.5 plus a
// step of 1 becomes 0.5, the same place on the circle.
void OrbitCamera::lateUpdate() {
    angle = std::fmod(angle + degreesPerSecond * engine::Time::deltaTime(), 360.f);
    place();
}

// Registers the messages the controller answers. A front end name that isn't known only logs a
// warning and leaves the current one running.
void ShowcaseController::awake() {
    answerText("SwitchFrontEnd", [](const std::string& name) {
        if (auto fe = frontEndNamed(name))
            requestFrontEndSwitch(*fe);
        else
            engine::Log::warning("Showcase: there is no front end '" + name + "'");
    });
    // Count and label go back together, so the next press reads "Button pressed 1 time" again.
    answer("Reset", [this] {
        presses_ = 0;
        if (auto* t = engine::GameObject::find("ShowcaseLabel"))
            t->getComponent<engine::ui::Text>()->setText(std::string(kLabelStart));
    });
}

void ShowcaseController::update() {
    if (engine::Input::getKeyDown(engine::KeyCode::Escape)) engine::Application::quit();
}

// The label is looked up by name on each press, and the press still counts when there is none. The
// sound comes from an AudioSource on this same object; without one the press is silent.
void ShowcaseController::onButton() {
    ++presses_;
    if (GameObject* l = GameObject::find("ShowcaseLabel"))
        if (auto* t = l->getComponent<engine::ui::Text>())
            t->setText("Button pressed " + std::to_string(presses_) + (presses_ == 1 ? " time" : " times"));
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(source->clip());
}

namespace {

// The city block: ground, a grid of roads, buildings in the blocks between them. Answers its extent.
float showcaseCity(const ShowcaseOptions& options) {
    GameObject* city = GameObject::create("City");
    shape("Ground", PrimitiveMesh::Plane, {0, 0, 0}, {24, 1, 24}, {0.32f, 0.42f, 0.30f, 1}, city);
    // A pitch of 24 + 6 = 30 over six blocks gives an extent of 180, from -90 to 90.
    const int blocks = 6;
    const float blockSize = 24, road = 6, pitch = blockSize + road;
    const float extent = blocks * pitch;
    for (int i = 0; i <= blocks; ++i) {
        // Seven roads, each in the gap just before block i: block 1 starts at -60, so its road is
        // centred at -63. The first, at -93, and the last, at 87, close the grid on both sides.
        float c = -extent / 2 + float(i) * pitch - road / 2;
        // The two directions sit 0.01 apart in height, with tops at 0.04 and 0.05, so their
        // surfaces don't flicker where they cross.
        shape("RoadX " + std::to_string(i), PrimitiveMesh::Box, {0, 0.02f, c}, {extent + road, 0.04f, road},
              {0.18f, 0.18f, 0.20f, 1}, city);
        shape("RoadZ " + std::to_string(i), PrimitiveMesh::Box, {c, 0.03f, 0}, {road, 0.04f, extent + road},
              {0.18f, 0.18f, 0.20f, 1}, city);
    }
    // an authored layout: the same city at every start, whatever the game's seed
    std::mt19937 rng(20261223u);
    // Each building draws height, width and colour in that order from the one generator. An added
    // or reordered draw changes the buildings after it.
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const glm::vec4 palette[] = {{0.72f, 0.70f, 0.66f, 1}, {0.55f, 0.60f, 0.68f, 1},
                                 {0.78f, 0.62f, 0.45f, 1}, {0.45f, 0.50f, 0.56f, 1},
                                 {0.85f, 0.84f, 0.80f, 1}, {0.60f, 0.35f, 0.30f, 1}};
    // Rounding up gives the 36 blocks at least as many lots as there are boxes: 400 boxes are 11.1
    // a block, root 3.3, so 4 by 4 lots of side 6. The minimum of 1 keeps the lot division valid
    // when no boxes are asked for.
    const int perBlockSide =
        std::max(1, int(std::ceil(std::sqrt(double(options.boxes) / (blocks * blocks)))));
    const float lot = blockSize / float(perBlockSide);
    int made = 0;
    for (int b = 0; made < options.boxes; ++b) {
        // Blocks fill along x first, then z. With 16 lots each, 400 boxes fill 25 blocks, the last
        // being bx 0, bz 4.
        int bx = b % blocks, bz = (b / blocks) % blocks;
        int layer = b / (blocks * blocks); // more boxes than lots: stack further rows upwards
        float x0 = -extent / 2 + float(bx) * pitch, z0 = -extent / 2 + float(bz) * pitch;
        for (int i = 0; i < perBlockSide * perBlockSide && made < options.boxes; ++i, ++made) {
            // The half step aims at the middle of the lot: with lots of 6, the first in block 0 is
            // centred at -87.
            float lx = x0 + (float(i % perBlockSide) + 0.5f) * lot,
                  lz = z0 + (float(i / perBlockSide) + 0.5f) * lot;
            // Squaring the draw favours low buildings: heights run from 3 to 31, but a middling
            // draw of 0.5 gives only 10.
            float h = 3 + std::pow(unit(rng), 2.f) * 28;
            // At most 0.85 of the lot, so neighbouring buildings keep a gap.
            float w = lot * (0.55f + 0.3f * unit(rng));
            glm::vec4 color = palette[rng() % std::size(palette)];
            // A box is placed by its centre, so half the height puts its base on the ground.
            shape("Building " + std::to_string(made), PrimitiveMesh::Box, {lx, h / 2 + float(layer) * 32, lz},
                  {w, h, w}, color, city);
        }
    }
    // a few round shapes, so every primitive shows
    shape("Fountain", PrimitiveMesh::Cylinder, {-road / 2, 0.5f, -road / 2}, {4, 0.5f, 4},
          {0.5f, 0.6f, 0.7f, 1}, city);
    // Shares its spot with the fountain and the beacon: (-3, -3), where the fourth road of each
    // direction crosses.
    shape("Dome", PrimitiveMesh::Sphere, {-road / 2, 1.5f, -road / 2}, {3, 3, 3}, {0.9f, 0.8f, 0.3f, 1},
          city);
    shape("Beacon", PrimitiveMesh::Capsule, {-road / 2, 4, -road / 2}, {0.8f, 1, 0.8f}, {0.9f, 0.2f, 0.2f, 1},
          city);
    return extent;
}

// The sun, the orbiting main camera and the corner map over a city of `extent`.
void showcaseCameras(float extent) {
    GameObject* sun = GameObject::create("Directional Light");
    sun->transform()->setEulerAngles({50, -30, 0});
    sun->addComponent<engine::Light>();

    GameObject* camObj = GameObject::create("Main Camera");
    camObj->setTag("MainCamera");
    auto* cam = camObj->addComponent<engine::Camera>();
    cam->setFarClipPlane(600);
    cam->setBackgroundColor({0.66f, 0.72f, 0.80f, 1});
    auto* orbit = camObj->addComponent<OrbitCamera>();
    // Follows the city's size: an extent of 180 gives a radius of 99 and a height of 59.4.
    orbit->radius = extent * 0.55f;
    orbit->height = extent * 0.33f;

    GameObject* mapObj = GameObject::create("MinimapCamera");
    mapObj->transform()->setPosition({0, 150, 0});
    mapObj->transform()->setEulerAngles({90, 0, 0});
    auto* map = mapObj->addComponent<engine::Camera>();
    map->setOrthographic(true);
    // For an extent of 180 this is 99, slightly more than the 90 from the city's middle to its
    // edge.
    map->setOrthographicSize(extent * 0.55f);
    // In fractions of the window: the map ends at 0.98 across and 0.86 up, which leaves a margin
    // at the right and room above.
    map->setRect({0.78f, 0.56f, 0.2f, 0.3f});
    map->setDepth(1);
    map->setFarClipPlane(400);
}

// The interface: the label plate, the button to press, the hint line and the switch to the other front
// end. Answers the button.
engine::ui::Button* showcaseInterface() {
    GameObject* canvasObj = GameObject::create("ShowcaseCanvas");
    auto* canvas = canvasObj->addComponent<engine::ui::Canvas>();
    canvas->setScaleMode(engine::ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    canvas->setMatchWidthOrHeight(0.5f);

    GameObject* panel = GameObject::create("LabelPanel");
    panel->transform()->setParent(canvasObj->transform(), false);
    auto* panelImage = panel->addComponent<engine::ui::Image>();
    panelImage->setColor({0.05f, 0.07f, 0.12f, 0.72f});
    panelImage->setRaycastTarget(false);
    engine::ui::rectTransformOf(panel)->place({0.5f, 1}, {760, 64}, {0, -48});

    // The name is what the controller's "Reset" answer and onButton search for; renaming it here
    // alone would stop the label from changing.
    auto* text = label(panel, "ShowcaseLabel", std::string(kLabelStart), 30);
    text->setAlignment(engine::ui::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);
    engine::ui::rectTransformOf(text->gameObject())->stretch();

    GameObject* buttonObj = GameObject::create("ShowcaseButton");
    buttonObj->transform()->setParent(canvasObj->transform(), false);
    auto* buttonImage = buttonObj->addComponent<engine::ui::Image>();
    buttonImage->setColor({0.16f, 0.45f, 0.85f, 1});
    auto* button = buttonObj->addComponent<engine::ui::Button>();
    button->setTargetGraphic(buttonImage);
    engine::ui::rectTransformOf(buttonObj)->place({0.5f, 0}, {300, 72}, {0, 70});
    auto* caption = label(buttonObj, "Text", "<b>Press me</b>", 28);
    caption->setAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The caption is stretched over the whole button, so it has to let the pointer through to the
    // button's image.
    caption->setRaycastTarget(false);
    engine::ui::rectTransformOf(caption->gameObject())->stretch();

    auto* hint = label(canvasObj, "HintLabel",
                       "<i>Escape</i> quits  -  <i>F11</i> full screen  -  click the button  -  "
                       "<color=#ffd040>drag the window edge</color> to resize",
                       18);
    hint->setAlignment(engine::ui::TextAnchor::LowerLeft);
    hint->setRaycastTarget(false);
    engine::ui::rectTransformOf(hint->gameObject())->place({0, 0}, {900, 30}, {12, 8}, {0, 0});

    // the other half of the game, a clean restart away
    const FrontEnd other = activeFrontEnd() == FrontEnd::Campaign ? FrontEnd::Garage : FrontEnd::Campaign;
    GameObject* switchObj = GameObject::create("ShowcaseSwitchFrontEnd");
    switchObj->transform()->setParent(canvasObj->transform(), false);
    auto* switchImage = switchObj->addComponent<engine::ui::Image>();
    switchImage->setColor({0.2f, 0.2f, 0.25f, 0.85f});
    auto* switchButton = switchObj->addComponent<engine::ui::Button>();
    switchButton->setTargetGraphic(switchImage);
    engine::ui::rectTransformOf(switchObj)->place({1, 0}, {250, 44}, {-16, 48}, {1, 0});
    auto* switchCaption = label(switchObj, "Text", "Switch to " + std::string(frontEndName(other)), 20);
    switchCaption->setAlignment(engine::ui::TextAnchor::MiddleCenter);
    switchCaption->setRaycastTarget(false);
    engine::ui::rectTransformOf(switchCaption->gameObject())->stretch();
    // `other` is captured by value because the listener outlives this function. This button is
    // wired here as it needs no controller; the press button is answered instead, for the caller
    // to connect once the controller exists.
    switchButton->onClick().addListener([other] { requestFrontEndSwitch(other); });
    return button;
}

} // namespace

void buildShowcase(const ShowcaseOptions& options) {
    auto& rs = engine::RenderSettings::current();
    rs.fog = true;
    // The same colour as the main camera's background, so distant buildings fade into the sky
    // rather than into a visible band.
    rs.fogColor = {0.66f, 0.72f, 0.80f};
    rs.fogStart = 80;
    rs.fogEnd = 260;
    rs.ambientLight = {0.38f, 0.40f, 0.46f};
    // The inner call builds the city first; its extent then sizes the cameras.
    showcaseCameras(showcaseCity(options));
    engine::ui::Button* button = showcaseInterface();

    GameObject* controllerObj = GameObject::create("ShowcaseController");
    auto* controller = controllerObj->addComponent<ShowcaseController>();
    // Sits on the controller's own object, because onButton looks for its source there.
    auto* source = controllerObj->addComponent<engine::AudioSource>();
    source->setClip(engine::AudioClip::load(engine::Application::dataPath() / kClickSound));
    // The listener holds a Ref and checks it on each click, so a press after the controller is
    // gone does nothing.
    engine::Ref<ShowcaseController> ref(controller);
    button->onClick().addListener([ref] {
        if (auto* c = ref.get()) c->onButton();
    });
}

void registerShowcase(const ShowcaseOptions& options) {
    // Options are captured by value: the builder runs when the scene is loaded, when the caller's
    // object may no longer exist.
    engine::SceneManager::registerScene(std::string(kSceneName), [options] { buildShowcase(options); });
}

} // namespace content::showcase
