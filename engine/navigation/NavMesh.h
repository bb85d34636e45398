#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

/// How a navigation mesh is built from geometry.
struct NavMeshBuildSettings {
    float cellSize = 0.3f;            ///< horizontal voxel size, metres
    float cellHeight = 0.2f;          ///< vertical voxel size, metres
    float agentHeight = 2.0f;         ///< clearance an agent needs
    float agentRadius = 0.4f;         ///< distance kept from walls
    float agentMaxClimb = 0.5f;       ///< highest step walked up
    float agentMaxSlope = 45.f;       ///< steepest walkable slope, degrees
    int tileSize = 64;                ///< cells along a tile's edge
    float regionMinSize = 8.f;        ///< smallest island kept, in cells along an edge
    float regionMergeSize = 20.f;     ///< regions smaller than this (cells along an edge) are merged
    float edgeMaxLength = 12.f;       ///< longest polygon edge, metres
    float edgeMaxError = 1.3f;        ///< how far outlines may stray from the voxels, in cells
    float detailSampleDistance = 6.f; ///< height detail sampling, in cells
    float detailSampleMaxError = 1.f; ///< height detail error, in cell heights
};

/// A solid block whose inside is not walkable (surfaces alone leave the inside of a closed box hollow).
struct NavMeshVolume {
    std::vector<glm::vec3> footprint; ///< convex outline seen from above (y ignored)
    float minY = 0;                   ///< bottom
    float maxY = 0;                   ///< top
};

/// Whether a path reaches its end.
enum class NavMeshPathStatus {
    Complete, ///< it ends at the destination
    Partial,  ///< the destination cannot be reached; it ends as near to it as the mesh allows
    Invalid   ///< no path (a point is off the mesh)
};

/// A path over the mesh as its corner points, start and end included.
struct NavMeshPath {
    std::vector<glm::vec3> corners;                        ///< the points to walk through
    NavMeshPathStatus status = NavMeshPathStatus::Invalid; ///< whether it is complete
    /// Length of the path in metres.
    float length() const;
};

/// A navigation mesh built with Recast over triangle geometry (in tiles), with Detour queries on it.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds the mesh over world-space triangles (three indices each). Answers false when nothing walkable
    /// came out of it.
    bool build(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
               const NavMeshBuildSettings& settings = {}, const std::vector<NavMeshVolume>& solids = {});
    /// Whether the mesh has any walkable polygon.
    bool empty() const { return polyCount_ == 0; }
    /// Number of walkable polygons.
    int polyCount() const { return polyCount_; }
    /// Number of tiles holding polygons.
    int tileCount() const { return tileCount_; }
    /// Milliseconds the last build took.
    double buildMilliseconds() const { return buildMs_; }
    /// The settings of the last build.
    const NavMeshBuildSettings& settings() const { return settings_; }

    /// The point of the mesh nearest to `p` within `halfExtents` on each axis, or none.
    std::optional<glm::vec3> nearestPoint(const glm::vec3& p, const glm::vec3& halfExtents) const;
    /// The nearest point within `maxDistance` of `p`, or none.
    std::optional<glm::vec3> samplePosition(const glm::vec3& p, float maxDistance) const;
    /// A path from one point to another (both snapped to the mesh within a few metres).
    NavMeshPath calculatePath(const glm::vec3& from, const glm::vec3& to) const;
    /// A random point reachable from `from`, within `radius` of it (0: anywhere reachable), using `random`
    /// (uniform in [0, 1)).
    std::optional<glm::vec3> randomReachablePoint(const glm::vec3& from, float radius,
                                                  const std::function<float()>& random) const;

    /// The Detour mesh (for the crowd).
    dtNavMesh* detourMesh() const { return mesh_; }
    /// The Detour query object.
    dtNavMeshQuery* query() const { return query_; }
    /// The query filter every search uses.
    const dtQueryFilter& filter() const;

private:
    void release();
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    NavMeshBuildSettings settings_;
    int polyCount_ = 0;
    int tileCount_ = 0;
    double buildMs_ = 0;
};

} // namespace engine
