/*
 * Maps a kind and an index to a display name and a model file, and wraps the result in a template
 * that builds a renamed copy. `registerDisplayModels` puts such a template in the resources for
 * each name.
 */
#include "content/campaign/DisplayModels.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Model.h"

namespace content::campaign {

const std::vector<std::string>& displayNames(DisplayKind kind) {
    static const std::vector<std::string> robots = {"Patrol Unit", "Riot Guard", "Prototype X"};
    static const std::vector<std::string> bikes = {"City Runner", "Interceptor", "Pursuit Special"};
    return kind == DisplayKind::Robot ? robots : bikes;
}

// The index wraps round the list: robot 4 becomes 4 % 3 = 1, which is "Riot Guard" from
// `robot_police_1`. List order therefore has to match the file numbers.
engine::Prefab displayModel(DisplayKind kind, int index) {
    const auto& names = displayNames(kind);
    const auto i = static_cast<std::size_t>(index) % names.size();
    const std::string file =
        (kind == DisplayKind::Robot ? "robot_police_" : "motorbike_") + std::to_string(i);
    // the shipped model, loaded once and cached; a copy is built each time the template is used
    const engine::Prefab model = engine::Model::loadNamed(file)->prefab();
    // Captures the template and name by value, because the locals are gone when a copy is built.
    return engine::Prefab(names[i], [model, name = names[i]] {
        engine::GameObject* copy = model.build();
        if (copy) copy->setName(name); // the stand shows it by its display name
        return copy;
    });
}

void registerDisplayModels() {
    for (auto [kind, folder] :
         {std::pair{DisplayKind::Robot, "Shop/Characters/"}, std::pair{DisplayKind::Bike, "Shop/Bikes/"}}) {
        const auto& names = displayNames(kind);
        for (std::size_t i = 0; i < names.size(); ++i)
            engine::Resources::add(folder + names[i],
                                   std::make_shared<engine::Prefab>(displayModel(kind, static_cast<int>(i))));
    }
}

} // namespace content::campaign
