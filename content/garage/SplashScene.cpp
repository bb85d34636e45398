/*
 * Builds the splash scene in code, object by object. The style table, game data and sound objects
 * come first, then the camera, then the splash canvas and the shared overlays. The canvas ends
 * with a SplashScript that receives the status label, the progress bar and the level name
 * "MainMenu", so the widgets are made before the script is wired to them.
 */
#include <string>

#include "content/garage/GarageScenes.h"
#include "content/garage/GarageUiParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalDataHandler.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GameUIStyleManager.h"
#include "game/frontend/SplashScript.h"
#include "game/services/GlobalSoundManager.h"
#include "game/ui_framework/UiLook.h"

namespace content::garage {

using engine::GameObject;
using game::TextStyles;
using game::UiLook;
namespace ui = engine::ui;

namespace {

// The garage's sound player with the shipped clips: music on one source, voices and effects on the other.
void addGlobalSoundManager() {
    auto* holder = GameObject::create("GlobalSoundManager");
    auto* sound = holder->addComponent<game::GlobalSoundManager>();
    // Both sources are children of the holder and are assigned before the clips are taken from the
    // "sounds" folder under the data path.
    sound->audioSource = childSource(holder, "audioSource");
    sound->effectAudioSource = childSource(holder, "effectAudioSource");
    sound->useClipsFrom(engine::Application::dataPath() / "sounds");
}

// Works from the backdrop forward to the title band, the status line and the bar. Raycasts are
// turned off on purely decorative images so they don't take pointer hits.
void buildSplashInterface() {
    GameObject* canvasObj = GameObject::create("SplashCanvas");
    garageCanvas(canvasObj);

    auto* backdrop = layer(canvasObj, "backdrop");
    auto* picture = backdrop->addComponent<ui::Image>();
    picture->setColor(ui::rgba8(4, 10, 24, 255));
    // If no picture can be had, the opaque dark colour set above remains as a plain background.
    // With a sprite, that colour must be replaced, or it would tint the picture almost black.
    if (auto sprite = pictureSprite(arenaPictureFile(1))) {
        picture->setSprite(sprite);
        picture->setColor({0.5f, 0.55f, 0.65f, 1});
    }
    picture->setRaycastTarget(false);

    GameObject* band = UiLook::element(canvasObj, "titleBand", {0.5f, 0.5f}, {1400, 230}, {0, 80});
    auto* bandImage = band->addComponent<ui::Image>();
    bandImage->setColor(ui::rgba8(4, 10, 24, 200));
    bandImage->setRaycastTarget(false);
    // Offsets count from the band's centre: the title covers -20 to 80 and the subtitle -70 to
    // -30, so both fit in the band's 230 units (-115 to 115) with 10 between them.
    GameObject* titleBox = UiLook::element(band, "titleBox", {0.5f, 0.5f}, {900, 100}, {0, 30});
    auto* title = UiLook::label(titleBox, "gameTitle", "IRON PRECINCT", TextStyles::HeadingStyleA);
    title->setFontSize(72);
    title->setHorizontalOverflow(ui::HorizontalWrap::Overflow);
    GameObject* subBox = UiLook::element(band, "subtitleBox", {0.5f, 0.5f}, {900, 40}, {0, -50});
    auto* subtitle = UiLook::label(subBox, "subtitle", "GARAGE", TextStyles::HeadingStyleC);
    subtitle->setFontSize(30);
    subtitle->setColor(UiLook::accentColor);

    // the status line over the bar
    GameObject* statusBox = UiLook::element(canvasObj, "statusBox", {0.5f, 0}, {900, 40}, {0, 130});
    auto* status = UiLook::label(statusBox, "timepassStrings", "", TextStyles::HeadingStyleC);
    status->setFontSize(24);
    status->setHorizontalOverflow(ui::HorizontalWrap::Overflow);

    // Centred 90 above the bottom edge and 22 high, the bar ends at 101, while the status line
    // begins at 110.
    GameObject* barObj = UiLook::element(canvasObj, "sld", {0.5f, 0}, {760, 22}, {0, 90});
    auto* track = barObj->addComponent<ui::Image>();
    track->setColor(ui::rgba8(8, 14, 28, 255));
    auto* fillArea = GameObject::create("fillArea");
    fillArea->transform()->setParent(barObj->transform(), false);
    // The inset of 3 on each side leaves the track visible as a frame, so a full bar fills 754 by
    // 16 of the 760 by 22.
    ui::rectTransformOf(fillArea)->stretch(3, 3, 3, 3);
    auto* fill = GameObject::create("fill");
    fill->transform()->setParent(fillArea->transform(), false);
    ui::rectTransformOf(fill)->stretch();
    auto* fillImage = fill->addComponent<ui::Image>();
    fillImage->setColor(UiLook::accentColor);
    fillImage->setRaycastTarget(false);
    auto* slider = barObj->addComponent<ui::Slider>();
    slider->setFillRect(ui::rectTransformOf(fill));
    // Progress is a fraction from 0 to 1, starting empty. The slider is not interactable because
    // it only displays progress.
    slider->setRange(0, 1);
    slider->setValue(0);
    slider->interactable = false;

    auto* splash = canvasObj->addComponent<game::SplashScript>();
    splash->timepassStrings = status;
    splash->sld = slider;
    splash->levelName = "MainMenu";
}

} // namespace

void buildSplashScene() {
    auto* styles = GameObject::create("GameUIStyleManager")->addComponent<game::GameUIStyleManager>();
    // The styles are filled in before the interface builders run, since their labels ask for
    // TextStyles entries.
    styles->styles = game::GameUIStyleManager::defaultStyles();

    auto* data = GameObject::create("GlobalGameManager");
    data->addComponent<game::GlobalGameManager>();
    GameObject::create("GlobalDataHandler")->addComponent<game::GlobalDataHandler>();
    addGlobalSoundManager();

    auto* camObj = GameObject::create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->addComponent<engine::Camera>()->setBackgroundColor({0.02f, 0.04f, 0.09f, 1});
    // Keeps the camera far below the origin, away from anything placed around it, with a dark blue
    // background.
    camObj->transform()->setPosition({0, -1000, 0});

    buildSplashInterface();
    buildPermanentInterface();
    buildGiftOverlay();
}

std::string arenaPictureFile(int index) {
    // The index goes in without padding: 1 gives "arenas/Arena1.png".
    return "arenas/Arena" + std::to_string(index) + ".png";
}

} // namespace content::garage
