/*
 * Builds the count by matching the names of the scene's missions against the saved names, and
 * writes it when the label is enabled.
 */
#include "game/missions/MissionsDoneLabel.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "game/data/ProgressPrefs.h"
#include "game/missions/MegaMissionManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/SemiMission.h"

namespace game {

std::string MissionsDoneLabel::text() {
    // A set, so a mission listed twice, or two missions sharing a name, count once in the total.
    std::set<std::string> names;
    if (auto* mega = MegaMissionManager::megaMission())
        for (const auto& manager : mega->missions)
            if (manager)
                for (const auto* list : {&manager->semiMission, &manager->portMission})
                    for (const auto& m : *list)
                        if (m) names.insert(m->gameObject()->name());
    const auto done = ProgressPrefs::missionsDone();
    // Saved names that no mission here bears are left out: with A, B and C in the scene and A and
    // X saved, the text is "MISSIONS 1 / 3".
    const auto count =
        std::count_if(done.begin(), done.end(), [&](const std::string& n) { return names.count(n) > 0; });
    return "MISSIONS " + std::to_string(count) + " / " + std::to_string(names.size());
}

void MissionsDoneLabel::onEnable() {
    if (label) label->setText(text());
}

} // namespace game
