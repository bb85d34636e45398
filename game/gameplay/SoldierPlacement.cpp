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

namespace {

// Whether a soldier may stand at `p`: on the land, off the water, clear of the buildings.
bool clearGround(const SoldierPlacement::Ground& layout, const glm::vec3& p) {
    if (p.x < layout.min.x + 2 || p.x > layout.max.x - 2 || p.z < layout.min.z + 2) return false;
    if (layout.quayEdgeZ != 0 && p.z > layout.quayEdgeZ - 2) return false;
    return std::none_of(
        layout.buildings.begin(), layout.buildings.end(),
        [&](const SoldierPlacement::Box& b) { return b.contains(p, SoldierPlacement::kClearance); });
}

// Squads on the usable sites until `wanted` places: each next squad at the site furthest from the squads
// placed (the first: the site nearest to `first`), one squad in every `roofEvery` (the second of them) on a
// roof while `roofSquads` last.
std::vector<SoldierPlacement::Place> squads(const SoldierPlacement::Ground& layout,
                                            const std::vector<const StandSite*>& usable, int wanted,
                                            int roofSquads, std::size_t roofEvery, const glm::vec3& first,
                                            const glm::vec3& start) {
    std::vector<const StandSite*> chosen;
    std::vector<SoldierPlacement::Place> places;
    while (static_cast<int>(places.size()) < wanted) {
        const bool roof = roofSquads > 0 && chosen.size() % roofEvery == (roofEvery > 1 ? 1u : 0u);
        const StandSite* best = nullptr;
        float bestScore = -1;
        for (const StandSite* s : usable) {
            if ((s->ground == StandKind::Roof) != roof) continue;
            if (std::find(chosen.begin(), chosen.end(), s) != chosen.end()) continue;
            float score = std::numeric_limits<float>::max();
            for (const StandSite* c : chosen)
                score = std::min(score, groundDistance(s->at, c->at));
            if (chosen.empty()) score = 1000.f - groundDistance(s->at, first);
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
            if (placed == SoldierPlacement::kSquad || static_cast<int>(places.size()) == wanted) break;
            const glm::vec3 p = best->at + off;
            if (!clearGround(layout, p)) continue;
            const glm::vec3 look = start - p;
            places.push_back({p, glm::degrees(std::atan2(look.x, look.z))});
            ++placed;
        }
    }
    return places;
}

} // namespace

std::vector<std::vector<SoldierPlacement::Place>>
SoldierPlacement::levels(const Ground& layout, const glm::vec3& playerSpawn,
                         const std::vector<int>& enemiesPerLevel) {
    const std::vector<StandSite> all = standSites(layout);
    std::vector<std::vector<Place>> out;
    for (std::size_t level = 0; level < enemiesPerLevel.size(); ++level) {
        const int wanted = std::max(0, enemiesPerLevel[level]);
        const float reach = kFirstReach + kReachPerLevel * static_cast<float>(level);
        const int count = (wanted + kSquad - 1) / kSquad;
        const int roofSquads = level >= 3 ? count / 3 : 0; // snipers from the fourth level on
        // the sites in front of the start (within 70 degrees of straight ahead), within this level's reach
        std::vector<const StandSite*> usable;
        for (const StandSite& s : all) {
            const glm::vec3 d = s.at - playerSpawn;
            const float dist = groundDistance(s.at, playerSpawn);
            const bool ahead = d.z > std::cos(glm::radians(70.f)) * dist;
            // the avenue the player starts on stays open, to ride off down it
            const bool startAvenue =
                std::abs(s.at.x - playerSpawn.x) < kOpenAvenue && s.ground != StandKind::Roof;
            if (dist >= kNearest && dist <= reach && ahead && !startAvenue && clearGround(layout, s.at))
                usable.push_back(&s);
        }
        out.push_back(squads(layout, usable, wanted, roofSquads, 3, playerSpawn, playerSpawn));
    }
    return out;
}

std::vector<SoldierPlacement::Place> SoldierPlacement::inArea(const Ground& layout, const glm::vec3& start,
                                                              const Area& area, int wanted) {
    wanted = std::max(0, wanted);
    std::vector<StandSite> all = standSites(layout);
    for (const glm::vec3& p : area.stands)
        all.push_back({p, p.y > 5.f ? StandKind::Roof : StandKind::Square, {1, 0, 0}});
    const int count = (wanted + kSquad - 1) / kSquad;
    const int roofSquads = static_cast<int>(std::lround(static_cast<float>(count) * area.roofShare));
    const std::size_t roofEvery = area.roofShare >= 0.75f ? 1 : area.roofShare >= 0.4f ? 2 : 3;
    std::vector<Place> best;
    for (float grow : {1.f, 2.f, 4.f}) {
        std::vector<const StandSite*> usable;
        for (const StandSite& s : all) {
            const bool inside = groundDistance(s.at, area.centre) <= area.radius * grow;
            // a roof in reach counts only where the area wants its squads up there
            const bool roofOk = s.ground != StandKind::Roof || area.roofShare > 0;
            if (inside && roofOk && groundDistance(s.at, start) >= kNearest && clearGround(layout, s.at))
                usable.push_back(&s);
        }
        std::vector<Place> places = squads(layout, usable, wanted, roofSquads, roofEvery, area.centre, start);
        if (places.size() > best.size()) best = std::move(places);
        if (static_cast<int>(best.size()) == wanted) break;
    }
    return best;
}

} // namespace game
