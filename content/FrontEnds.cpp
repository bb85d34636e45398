#include "content/FrontEnds.h"

#include "engine/core/SceneManager.h"

namespace content {

namespace {
const std::vector<std::string> kCampaignScenes = {"Consent", "MainMenu", "GamePlay"};
const std::vector<std::string> kGarageScenes = {"Consent", "Splash", "MainMenu", "GamePlay", "GamePlay_Tovin_New 2"};
} // namespace

std::string_view frontEndName(FrontEnd frontEnd) { return frontEnd == FrontEnd::Campaign ? "campaign" : "garage"; }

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
    // The scenes' contents are built by the subsystems as they arrive; until then each scene is empty.
    for (const auto& name : sceneNames(frontEnd)) {
        engine::SceneManager::registerScene(name, [] {});
    }
    engine::SceneManager::setBuildList(sceneNames(frontEnd));
}

} // namespace content
