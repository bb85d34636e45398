/*
 * Ties each front end to its ordered list of scenes and to the code that fills them.
 * installFrontEnd registers one builder per scene, passes the same list on as the build list and
 * records the choice that activeFrontEnd reports. Changing over takes two steps that share one
 * stored value: requestFrontEndSwitch only notes the wish, and takeFrontEndRequest hands it out
 * once and clears it, so nothing is rebuilt here.
 */
#include "content/FrontEnds.h"

#include "content/campaign/CampaignGamePlay.h"
#include "content/campaign/ConsentScene.h"
#include "content/campaign/MainMenuScene.h"
#include "content/garage/ArenaScene.h"
#include "content/garage/GarageGamePlay.h"
#include "content/garage/GarageScenes.h"
#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/services/SaveStatusNotice.h"
#include "game/ui_framework/ZunMessagingCanvas.h"

namespace content {

namespace {
// The names are also compared as literals in installFrontEnd: a scene renamed only here would
// still be registered, but would get just the messaging canvas and the save notice.
const std::vector<std::string> kCampaignScenes = {"Consent", "MainMenu", "GamePlay"};
const std::vector<std::string> kGarageScenes = {"Consent", "Splash", "MainMenu", "GamePlay",
                                                "GamePlay_Tovin_New 2"};

engine::ClassWide<FrontEnd>& installed() {
    static engine::ClassWide<FrontEnd> frontEnd([] { return FrontEnd::Campaign; });
    return frontEnd;
}

// Empty until a switch is asked for; a second request made before the first is taken replaces it.
engine::ClassWide<std::optional<FrontEnd>>& switchRequest() {
    static engine::ClassWide<std::optional<FrontEnd>> request;
    return request;
}
} // namespace

std::string_view frontEndName(FrontEnd frontEnd) {
    return frontEnd == FrontEnd::Campaign ? "campaign" : "garage";
}

// The match is exact, so "Garage" or an empty name gives nullopt and the caller has to choose a
// fallback.
std::optional<FrontEnd> frontEndNamed(std::string_view name) {
    if (name == "campaign") {
        return FrontEnd::Campaign;
    }
    if (name == "garage") {
        return FrontEnd::Garage;
    }
    return std::nullopt;
}

const std::vector<std::string>& sceneNames(FrontEnd frontEnd) {
    return frontEnd == FrontEnd::Campaign ? kCampaignScenes : kGarageScenes;
}

void installFrontEnd(FrontEnd frontEnd) {
    // Every scene carries the messaging canvas; the rest of each scene arrives with its screens.
    for (const auto& name : sceneNames(frontEnd)) {
        // "MainMenu" and "GamePlay" occur in both lists, so the front end is tested along with the
        // name; Consent is shared and needs the name alone. The flags are captured by value
        // because the builder outlives this loop.
        const bool garageSplash = frontEnd == FrontEnd::Garage && name == "Splash";
        const bool campaignMenu = frontEnd == FrontEnd::Campaign && name == "MainMenu";
        const bool garageMenu = frontEnd == FrontEnd::Garage && name == "MainMenu";
        const bool consent = name == "Consent";
        const bool campaignGamePlay = frontEnd == FrontEnd::Campaign && name == "GamePlay";
        const bool garageGamePlay = frontEnd == FrontEnd::Garage && name == "GamePlay";
        const bool garageArena = frontEnd == FrontEnd::Garage && name == "GamePlay_Tovin_New 2";
        engine::SceneManager::registerScene(name, [garageSplash, campaignMenu, garageMenu, consent,
                                                   campaignGamePlay, garageGamePlay, garageArena] {
            game::ZunMessagingCanvas::build();
            game::SaveStatusNotice::build(); // built once, kept across the front end's scenes
            if (consent) {
                campaign::buildConsentScene();
            }
            if (garageSplash) garage::buildSplashScene();
            if (garageMenu) garage::buildMainMenuScene();
            if (campaignMenu) {
                campaign::buildMainMenuScene();
            }
            if (campaignGamePlay) campaign::buildCampaignGamePlay();
            if (garageGamePlay) garage::buildGarageGamePlay();
            if (garageArena) garage::buildArenaScene();
        });
    }
    engine::SceneManager::setBuildList(sceneNames(frontEnd));
    installed() = frontEnd;
}

FrontEnd activeFrontEnd() {
    return installed().get();
}

void requestFrontEndSwitch(FrontEnd frontEnd) {
    switchRequest() = frontEnd;
}

std::optional<FrontEnd> takeFrontEndRequest() {
    // Copied out before the reset, otherwise the caller would receive the value just cleared.
    auto r = switchRequest().get();
    switchRequest() = std::nullopt;
    return r;
}

} // namespace content
