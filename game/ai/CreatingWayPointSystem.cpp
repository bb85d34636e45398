/*
 * Records a driven path as waypoints and converts routes to and from JSON text. Each update
 * compares the target's position with the last point kept; a new point can get a marker cube and
 * has the whole file rewritten through save and routeText. Reading goes the other way, from
 * loadLoops to parseLoops, where one bad value rejects the whole text. The two class-wide paths
 * stand apart from any instance: update does not consult them and writes to the member `file`.
 */
#include "game/ai/CreatingWayPointSystem.h"

#include <cmath>
#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// Set by the app each time it makes a world.
std::filesystem::path& recordPath() {
    // Handing out a reference lets the setter assign to the same object the getter copies from.
    static engine::ClassWide<std::filesystem::path> p;
    return *p;
}

std::filesystem::path& routesPath() {
    static engine::ClassWide<std::filesystem::path> p;
    return *p;
}

} // namespace

std::filesystem::path CreatingWayPointSystem::recordFile() {
    return recordPath();
}

void CreatingWayPointSystem::setRecordFile(const std::filesystem::path& path) {
    recordPath() = path;
}

std::filesystem::path CreatingWayPointSystem::routesFile() {
    return routesPath();
}

void CreatingWayPointSystem::setRoutesFile(const std::filesystem::path& path) {
    routesPath() = path;
}

void CreatingWayPointSystem::update() {
    const engine::Transform* t = target ? target() : nullptr;
    // Recording stops at kMaxPoints, the same limit parseLoops sets for a loop, so a recorded
    // route never has too many points to load.
    if (!t || points_.size() >= kMaxPoints) return;
    const glm::vec3 here = t->position();
    // The first point is taken at once. Later ones need a straight-line distance of at least
    // `spacing` from the last: with 10, a move of 9.9 is skipped and one of 10 is kept.
    if (!points_.empty() && glm::distance(points_.back(), here) < spacing) return;
    points_.push_back(here);
    engine::Log::info("Here");
    if (markPoints) {
        // Numbered from 0, so the name matches the point's index in points_.
        auto* cube = engine::GameObject::create("Waypoint " + std::to_string(points_.size() - 1));
        cube->transform()->setParent(transform(), false);
        cube->transform()->setPosition(here + glm::vec3(0, 0.5f, 0));
        cube->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, glm::vec4(1.f, 0.5f, 0.f, 1.f));
    }
    if (!file.empty()) save();
}

bool CreatingWayPointSystem::save() const {
    if (file.empty()) return false;
    // The braces wrap the points as a single loop. After the first waypoint the file holds a
    // one-point loop, which parseLoops leaves out.
    const auto status = engine::Files::writeAtomic(file, routeText({points_}));
    if (!status.ok)
        engine::Log::error("CreatingWayPointSystem: cannot write " + file.string() + ": " + status.error);
    return status.ok;
}

std::string CreatingWayPointSystem::routeText(const std::vector<std::vector<glm::vec3>>& loops) {
    engine::Json::Value out = engine::Json::Value::object();
    engine::Json::Value list = engine::Json::Value::array();
    for (const auto& loop : loops) {
        engine::Json::Value points = engine::Json::Value::array();
        for (const glm::vec3& p : loop)
            points.push_back({p.x, p.y, p.z});
        list.push_back(std::move(points));
    }
    out["loops"] = std::move(list);
    return engine::Json::dump(out, 1);
}

std::vector<std::vector<glm::vec3>> CreatingWayPointSystem::parseLoops(std::string_view text) {
    const auto fail = [](const std::string& why) {
        engine::Log::error("CreatingWayPointSystem: not a route file: " + why);
        return std::vector<std::vector<glm::vec3>>{};
    };
    const auto parsed = engine::Json::parse(text);
    if (!parsed) return fail(parsed.error);
    const engine::Json::Value& root = *parsed;
    if (!root.is_object() || !root.contains("loops") || !root["loops"].is_array())
        return fail("no \"loops\" list");
    const auto& loops = root["loops"];
    // Counts the loops before short ones are dropped, so 65 loops fail even if some hold a single
    // point.
    if (loops.size() > kMaxLoops) return fail("more than " + std::to_string(kMaxLoops) + " loops");
    std::vector<std::vector<glm::vec3>> out;
    for (const auto& loop : loops) {
        if (!loop.is_array()) return fail("a loop that is not a list");
        if (loop.size() > kMaxPoints)
            return fail("a loop of more than " + std::to_string(kMaxPoints) + " points");
        std::vector<glm::vec3> points;
        for (const auto& p : loop) {
            if (!p.is_array() || p.size() != 3) return fail("a point that is not [x, y, z]");
            glm::vec3 v(0.f);
            for (int k = 0; k < 3; ++k) {
                const auto& c = p[static_cast<std::size_t>(k)];
                if (!c.is_number()) return fail("a coordinate that is not a number");
                const double d = c.get<double>();
                // Tested as a double, before narrowing to float. NaN needs the isfinite test,
                // since it would pass the comparison.
                if (!std::isfinite(d) || std::abs(d) > kMaxCoordinate)
                    return fail("a coordinate out of range");
                v[k] = static_cast<float>(d);
            }
            points.push_back(v);
        }
        if (points.size() >= 2) out.push_back(std::move(points));
    }
    return out;
}

std::vector<std::vector<glm::vec3>> CreatingWayPointSystem::loadLoops(const std::filesystem::path& path) {
    const auto text = engine::Files::readText(path);
    if (!text) {
        engine::Log::error("CreatingWayPointSystem: cannot read " + path.string() + ": " + text.error);
        return {};
    }
    if (text->size() > kMaxFileBytes) {
        engine::Log::error("CreatingWayPointSystem: " + path.string() +
                           " is larger than a route file can be");
        return {};
    }
    return parseLoops(*text);
}

} // namespace game
