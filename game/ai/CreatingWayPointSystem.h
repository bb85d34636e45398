#pragma once
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// A developer tool that lays out a traffic route by driving it: while the player's form moves, it drops
/// a waypoint (marked with a small cube) whenever it is `spacing` metres from the last one, writes "Here" to
/// the log for each, and keeps `file` up to date with the route as one closed loop, so the city's traffic can
/// drive it (`loadLoops`). The file is replaced whole at each new point, so a run that is stopped at any
/// moment leaves a readable route.
class CreatingWayPointSystem : public engine::Behaviour {
public:
    /// Whose path is recorded (the player's current form).
    std::function<engine::Transform*()> target;
    /// Where the route is written; empty: it is only kept in memory.
    std::filesystem::path file;
    /// Metres between two waypoints.
    float spacing = 10.f;
    /// Whether each waypoint gets a cube marker.
    bool markPoints = true;

    /// Most loops a route file may hold.
    static constexpr std::size_t kMaxLoops = 64;
    /// Most waypoints a loop may hold.
    static constexpr std::size_t kMaxPoints = 4096;
    /// Largest route file read, bytes.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    /// Largest distance of a waypoint from the city's centre, metres.
    static constexpr float kMaxCoordinate = 100000.f;

    /// The waypoints recorded so far.
    const std::vector<glm::vec3>& points() const { return points_; }
    /// Writes the route to `file` (crash-safe); false, with an error line, when it cannot.
    bool save() const;

    /// The route file's text for `loops`: `{"loops": [[[x, y, z], ...], ...]}`.
    static std::string routeText(const std::vector<std::vector<glm::vec3>>& loops);
    /// The loops of a route file's text. Loops of fewer than two points are left out; a text that is not a
    /// route file, holds too many loops or points, or a coordinate that is not a finite number within
    /// `kMaxCoordinate`, gives one error line and no loops.
    static std::vector<std::vector<glm::vec3>> parseLoops(std::string_view text);
    /// The loops of the route file at `path` (none, with an error line, when it cannot be read or is too
    /// large).
    static std::vector<std::vector<glm::vec3>> loadLoops(const std::filesystem::path& path);

    /// The file the campaign city records the driven path to (set by the app); empty: no recording.
    static std::filesystem::path recordFile();
    /// Sets the file the campaign city records the driven path to.
    static void setRecordFile(const std::filesystem::path& path);
    /// The route file whose loops the campaign city's traffic drives too (set by the app); empty: none.
    static std::filesystem::path routesFile();
    /// Sets the route file whose loops the campaign city's traffic drives too.
    static void setRoutesFile(const std::filesystem::path& path);

protected:
    void update() override;

private:
    std::vector<glm::vec3> points_;
};

} // namespace game
