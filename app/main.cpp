// Iron Precinct: starts the engine, installs a front end and tells what it holds.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "content/FrontEnds.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
    CLI::App cli{"Iron Precinct: a police robot, a motorbike, a flying bike and a city to clear."};
    std::string frontEndOption = "campaign";
    bool headless = false;
    cli.add_option("--frontend", frontEndOption, "Front end to start: campaign or garage")
        ->check(CLI::IsMember({"campaign", "garage"}));
    cli.add_flag("--headless", headless, "Run without a window");
    CLI11_PARSE(cli, argc, argv);

    const auto frontEnd = *content::frontEndNamed(frontEndOption);
    engine::World world;
    content::installFrontEnd(frontEnd);

    std::printf("Iron Precinct: engine started, front end '%s'\n", std::string(content::frontEndName(frontEnd)).c_str());
    for (auto fe : {content::FrontEnd::Campaign, content::FrontEnd::Garage}) {
        std::printf("%s scenes:\n", std::string(content::frontEndName(fe)).c_str());
        const auto& names = content::sceneNames(fe);
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::printf("  %zu  %s\n", i, names[i].c_str());
        }
    }
    if (!engine::SceneManager::loadSceneNow(content::sceneNames(frontEnd).front())) {
        return 1;
    }
    std::printf("Loaded scene '%s'.\n", engine::SceneManager::getActiveScene().name.c_str());
    std::printf("The window, the city and the game's screens arrive with the renderer; for now the game runs "
                "headless%s and ends here.\n",
                headless ? "" : " (no window yet)");
    return 0;
}
