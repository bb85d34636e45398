/*
 * Supplies what the level selection shows: a sprite for each authored level and the template of a
 * level's card. Pictures are read from the data folder and stored in the resources under a key
 * made of the handler's image folder and the level's `imageLink`, so any code that knows the level
 * can look its picture up. A separate scene, registered here as well, generates the city and
 * points a camera at it from a table of views.
 */
#include "content/campaign/LevelPictures.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/campaign/CampaignData.h"
#include "content/city/City.h"
#include "content/common/ViewTableCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelButtonHandler.h"
#include "game/frontend/LevelUIHandler.h"
#include "game/ui_framework/UiLook.h"

namespace content::campaign {

using content::CameraView;
using content::ViewTableCamera;
using engine::GameObject;
using game::TextStyles;
using game::UiLook;
namespace ui = engine::ui;

std::filesystem::path levelPicturePath(const std::filesystem::path& dataFolder,
                                       const std::string& imageLink) {
    return dataFolder / "levels" / (imageLink + ".png");
}

// Must run before anything loads a level's sprite; the main menu does so while it builds its
// backdrop. The key is the folder prefix joined directly to `imageLink`, so the code that loads a
// picture has to join the same two parts.
void registerLevelPictures() {
    for (const auto& level : authoredGameData().data.levelModel) {
        const auto path = levelPicturePath(engine::Application::dataPath(), level.imageLink);
        auto picture = engine::ImageDecoder::decodeFile(path);
        if (!picture) continue; // the decoder has said why
        auto sprite = std::make_shared<ui::Sprite>();
        sprite->name = level.imageLink;
        sprite->picture = std::make_shared<engine::Picture>(std::move(*picture));
        engine::Resources::add(std::string(game::LevelButtonHandler::kImageFolder) + level.imageLink, sprite);
    }
}

namespace {

// One level's card: its picture, title and description, and a lock over it while it is locked.
GameObject* buildLevelButton() {
    // The parts fill the 236 high card from the top: the picture down to about 122, the title from
    // 127 to 161, and the description from 161 to 231. A change to one height means shifting the
    // others.
    const glm::vec2 size{216, 236};
    auto* root = GameObject::create("LevelButton");
    ui::rectTransformOf(root)->place({0.5f, 0.5f}, size);
    auto* plate = root->addComponent<ui::Image>();
    plate->setColor(ui::rgba8(22, 44, 86, 255));
    auto* button = root->addComponent<ui::Button>();
    button->setTargetGraphic(plate);
    button->disabledColor = {0.6f, 0.6f, 0.65f, 1};

    GameObject* iconObj = UiLook::element(root, "levelIcon", {0.5f, 1}, {204, 115}, {0, -64});
    auto* icon = iconObj->addComponent<ui::Image>();
    // The picture does not take the pointer, so a click on it goes to the plate behind, which is
    // the button's target graphic. The lock's shade and badge are set the same way.
    icon->setRaycastTarget(false);
    GameObject* titleBox = UiLook::element(root, "levelNameBox", {0.5f, 1}, {212, 34}, {0, -144});
    auto* title = UiLook::label(titleBox, "levelName", "Level", TextStyles::HeadingStyleC);
    title->setFontSize(19);
    title->setHorizontalOverflow(ui::HorizontalWrap::Overflow);
    ui::rectTransformOf(title->gameObject())->stretch(4, 0, 4, 0);
    GameObject* descBox = UiLook::element(root, "descriptionBox", {0.5f, 0}, {206, 70}, {0, 40});
    auto* description =
        UiLook::label(descBox, "description", "", TextStyles::ContentStyleB, ui::TextAnchor::UpperCenter);
    description->setFontSize(15);
    ui::rectTransformOf(description->gameObject())->stretch(4, 0, 4, 0);

    // A child of the picture, stretched over it, so the shade darkens the picture and leaves the
    // title and description readable. Shade and badge both hang below this object, so the handler
    // switches the whole lock through one reference.
    GameObject* lock = GameObject::create("lockedImage");
    lock->transform()->setParent(iconObj->transform(), false);
    ui::rectTransformOf(lock)->stretch();
    auto* shade = lock->addComponent<ui::Image>();
    shade->setColor(ui::rgba8(0, 0, 0, 150));
    shade->setRaycastTarget(false);
    GameObject* lockBadge = UiLook::element(lock, "lockBadge", {0.5f, 0.5f}, {120, 36});
    auto* badge = lockBadge->addComponent<ui::Image>();
    badge->setColor(ui::rgba8(150, 30, 30, 235));
    badge->setRaycastTarget(false);
    auto* lockText = UiLook::label(lockBadge, "lockText", "LOCKED", TextStyles::ButtonStyleA);
    lockText->setFontSize(18);
    ui::rectTransformOf(lockText->gameObject())->stretch();

    // The texts and picture above are placeholders; the handler gets references to them so that it
    // can fill the card in for its level.
    auto* handler = root->addComponent<game::LevelButtonHandler>();
    handler->levelName = title;
    handler->description = description;
    handler->levelIcon = icon;
    handler->lockedImage = lock;
    handler->button = button;
    return root;
}

// Where each level's picture is taken from: a point above the city and a point it looks at, x and z as
// fractions of the city's land and y in metres above the ground, so the views follow the generated layout.
const std::vector<CameraView> kViews = {
    {{0.26f, 56, 0.26f}, {0.48f, 0, 0.48f}},   {{0.50f, 30, 0.72f}, {0.50f, 0, 0.97f}},
    {{0.02f, 62, 0.45f}, {0.55f, 0, 0.55f}},   {{0.52f, 95, 0.30f}, {0.50f, 20, 0.52f}},
    {{0.85f, 42, 0.15f}, {0.72f, 0, 0.32f}},   {{0.95f, 26, 0.60f}, {0.60f, 0, 0.45f}},
    {{0.20f, 110, 0.85f}, {0.50f, 30, 0.50f}}, {{0.40f, 36, 0.80f}, {0.70f, 0, 1.02f}},
    {{0.70f, 60, 0.70f}, {0.50f, 0, 0.50f}},   {{0.10f, 140, 0.10f}, {0.55f, 0, 0.55f}},
};

} // namespace

// The template holds the function and not a finished card, so no card exists until the template is
// used.
void registerLevelTemplate() {
    engine::Resources::add(std::string(game::LevelUIHandler::kTemplate),
                           std::make_shared<engine::Prefab>("LevelTemplate", buildLevelButton));
}

// Registering only stores the function; the city is generated when the scene is loaded.
void registerLevelViewsScene() {
    engine::SceneManager::registerScene(kLevelViewsScene, [] {
        city::CitySettings settings;
        settings.dynamicProps = false;
        city::buildCity(settings);
        city::applyCityLighting();
        GameObject* camObj = GameObject::create("LevelViewCamera");
        auto* cam = camObj->addComponent<engine::Camera>();
        cam->setFarClipPlane(900);
        cam->setFieldOfView(55);
        auto* views = camObj->addComponent<ViewTableCamera>();
        // The order of the table is the order of the levels. The x and z values are fractions, so
        // they make sense only with the city placement set next: on land 500 m wide, 0.26 is 130 m
        // in from the edge, and 1.02 is 10 m beyond the far edge.
        views->views = kViews;
        views->placement = ViewTableCamera::cityFractions();
    });
}

} // namespace content::campaign
