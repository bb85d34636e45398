#include "game/gameplay/SoldierPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

enum class StandKind { Square, Street, Roof };

struct StandSite {
    glm::vec3 at;
    StandKind ground;
    glm::vec3 along; // the street's direction (for squads on a street)
};

// Squad members stand round the site, spread along the ground they are on.
std::vector<glm::vec3> squadOffsets(const StandSite& s) {
    switch (s.ground) {
    case StandKind::Square:
        return {{0, 0, 0}, {5, 0, 2}, {-5, 0, 2}, {0, 0, 6}, {4, 0, -4}, {-4, 0, -4}};
    case StandKind::Street:
        return {glm::vec3(0), s.along * 6.f, -s.along * 6.f, s.along * 3.f, -s.along * 3.f};
    case StandKind::Roof:
        return {{0, 0, 0}, {3, 0, 3}, {-3, 0, -3}, {3, 0, -3}};
    }
    return {glm::vec3(0)};
}

std::vector<StandSite> standSites(const SoldierPlacement::Ground& layout) {
    std::vector<StandSite> out;
    for (float x : layout.roadX)
        for (float z : layout.roadZ)
            out.push_back({{x, 0, z}, StandKind::Square, {1, 0, 0}});
    // streets: half-way between two crossings
    for (float x : layout.roadX)
        for (std::size_t j = 0; j + 1 < layout.roadZ.size(); ++j)
            out.push_back(
                {{x, 0, (layout.roadZ[j] + layout.roadZ[j + 1]) * 0.5f}, StandKind::Street, {0, 0, 1}});
    for (float z : layout.roadZ)
        for (std::size_t i = 0; i + 1 < layout.roadX.size(); ++i)
            out.push_back(
                {{(layout.roadX[i] + layout.roadX[i + 1]) * 0.5f, 0, z}, StandKind::Street, {1, 0, 0}});
    for (const glm::vec3& r : layout.roofs)
        out.push_back({r + glm::vec3(0, 0.05f, 0), StandKind::Roof, {1, 0, 0}});
    return out;
}

float groundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace

bool SoldierPlacement::Box::contains(const glm::vec3& p, float margin) const {
    return p.x > min.x - margin && p.x < max.x + margin && p.z > min.z - margin && p.z < max.z + margin &&
           p.y > min.y - margin && p.y < max.y - 0.01f;
}

std::vector<std::vector<SoldierPlacement::Place>>
SoldierPlacement::levels(const Ground& layout, const glm::vec3& playerSpawn,
                         const std::vector<int>& enemiesPerLevel) {
    const auto& buildings = layout.buildings;
    const std::vector<StandSite> all = standSites(layout);
    const auto clear = [&](const glm::vec3& p) {
        if (p.x < layout.min.x + 2 || p.x > layout.max.x - 2 || p.z < layout.min.z + 2) return false;
        if (layout.quayEdgeZ != 0 && p.z > layout.quayEdgeZ - 2) return false;
        return std::none_of(buildings.begin(), buildings.end(),
                            [&](const Box& b) { return b.contains(p, kClearance); });
    };
    std::vector<std::vector<Place>> out;
    for (std::size_t level = 0; level < enemiesPerLevel.size(); ++level) {
        const int wanted = std::max(0, enemiesPerLevel[level]);
        const float reach = kFirstReach + kReachPerLevel * static_cast<float>(level);
        const int squads = (wanted + kSquad - 1) / kSquad;
        int roofSquads = level >= 3 ? squads / 3 : 0; // snipers from the fourth level on
        // the sites in front of the start (within 70 degrees of straight ahead), within this level's reach
        std::vector<const StandSite*> usable;
        for (const StandSite& s : all) {
            const glm::vec3 d = s.at - playerSpawn;
            const float dist = groundDistance(s.at, playerSpawn);
            const bool ahead = d.z > std::cos(glm::radians(70.f)) * dist;
            // the avenue the player starts on stays open, to ride off down it
            const bool startAvenue =
                std::abs(s.at.x - playerSpawn.x) < kOpenAvenue && s.ground != StandKind::Roof;
            if (dist >= kNearest && dist <= reach && ahead && !startAvenue && clear(s.at))
                usable.push_back(&s);
        }
        std::vector<const StandSite*> chosen;
        std::vector<Place> places;
        while (static_cast<int>(places.size()) < wanted) {
            // the next squad: the site furthest from the squads placed (the first: the nearest one)
            const bool roof = roofSquads > 0 && chosen.size() % 3 == 1;
            const StandSite* best = nullptr;
            float bestScore = -1;
            for (const StandSite* s : usable) {
                if ((s->ground == StandKind::Roof) != roof) continue;
                if (std::find(chosen.begin(), chosen.end(), s) != chosen.end()) continue;
                float score = std::numeric_limits<float>::max();
                for (const StandSite* c : chosen)
                    score = std::min(score, groundDistance(s->at, c->at));
                if (chosen.empty()) score = 1000.f - groundDistance(s->at, playerSpawn);
                if (score > bestScore) {
                    bestScore = score;
                    best = s;
                }
            }
            if (!best) {
                if (roof) { // no roof left in reach: the squad stands on the ground
                    roofSquads = 0;
                    continue;
                }
                break;
            }
            if (roof) --roofSquads;
            chosen.push_back(best);
            int placed = 0;
            for (const glm::vec3& off : squadOffsets(*best)) {
                if (placed == kSquad || static_cast<int>(places.size()) == wanted) break;
                const glm::vec3 p = best->at + off;
                if (!clear(p)) continue;
                const glm::vec3 look = playerSpawn - p;
                places.push_back({p, glm::degrees(std::atan2(look.x, look.z))});
                ++placed;
            }
        }
        out.push_back(std::move(places));
    }
    return out;
}

} // namespace game
