/*
 * Builds a tiled navigation mesh from triangles with Recast and answers point and path queries on
 * it with Detour. A build sorts the triangles into a grid of tiles, turns each tile into Detour
 * data, adds it to the mesh and finally creates the query object. The queries first snap their
 * input to a nearby polygon and return an empty result when there is no mesh or no polygon in
 * reach. The walk flag ties the two halves together: tiles write it on their polygons and the
 * filter lets only those through.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Limits both the polygons of a path and its corners, and sizes the stack buffers in
// calculatePath.
constexpr int kMaxPathPolys = 512;
constexpr unsigned short kWalkFlag = 1;

// Recast objects freed when the scope ends.
struct TileScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Lets buildTile return at any step without cleanup. Pointers of steps not reached are still
    // null, which the Recast free functions accept.
    ~TileScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Rounds up to a power of two: 5 gives 8, 8 stays 8, and 1 or less gives 1.
int nextPow2(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Rounds the base-2 logarithm down: 8 gives 3, 6 gives 2. The value must stay below 2^30, or the
// shift reaches the sign bit.
int ilog2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v)
        ++r;
    return r;
}

// Builds one tile's data; answers null when the tile has nothing walkable.
unsigned char* buildTile(rcContext& ctx, const NavMeshBuildSettings& s, const float* verts, int nverts,
                         const std::vector<int>& tris, const std::vector<NavMeshVolume>& solids, int tx,
                         int ty, const float* bmin, const float* bmax, int& dataSize) {
    if (tris.empty()) return nullptr;
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Converts to cells, rounding against the agent so that it never gets more room than it has.
    // With cells of 0.25, a height of 1.8 needs 8 cells (7.2 up), a climb of 0.4 allows 1 (1.6
    // down) and a radius of 0.4 takes 2 (1.6 up).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The setting is a side length while Recast wants an area in cells, so 8 becomes 64.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Each tile is built with a margin so that erosion and regions at its edge see the
    // neighbouring geometry. A radius of 2 cells gives a border of 5, and a tile of 64 cells
    // becomes a field 74 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    const float tcs = cfg.tileSize * cfg.cs;
    // Moves to this tile's cell in the grid and widens it by the border on each side. The vertical
    // range is the same for all tiles.
    cfg.bmin[0] = bmin[0] + tx * tcs - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = bmin[1];
    cfg.bmin[2] = bmin[2] + ty * tcs - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = bmin[0] + (tx + 1) * tcs + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = bmax[1];
    cfg.bmax[2] = bmin[2] + (ty + 1) * tcs + cfg.borderSize * cfg.cs;

    TileScratch t;
    t.solid = rcAllocHeightfield();
    if (!t.solid ||
        !rcCreateHeightfield(&ctx, *t.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    const int ntris = static_cast<int>(tris.size() / 3);
    // Zero is Recast's null area; the next call marks just the triangles flat enough to walk on.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *t.solid,
                              cfg.walkableClimb))
        return nullptr;
    // This filter goes first because it makes low obstacles walkable again, and the two after it
    // must still be able to reject those spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.solid);
    t.chf = rcAllocCompactHeightfield();
    if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid, *t.chf))
        return nullptr;
    // Pulls the surface back from walls by the agent's radius, so that a path for its centre keeps
    // clear. The solids are marked afterwards and block their own footprint without that margin.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return nullptr;
    for (const auto& v : solids) {
        // only blocks touching this tile; the top stays walkable (it is the surface, not the inside)
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        std::vector<float> pts;
        for (const auto& p : v.footprint) {
            pts.insert(pts.end(), {p.x, v.minY, p.z});
            lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.z);
            hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.z);
        }
        // Also skips an empty footprint: its bounds keep their inverted start values and fall
        // outside the tile.
        if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2])
            continue;
        // Stops two cells below the top. With cells of 0.25, a block from 0 to 3 is blocked from
        // -0.25 to 2.5, which leaves the surface at 3 alone.
        rcMarkConvexPolyArea(&ctx, pts.data(), static_cast<int>(v.footprint.size()), v.minY - cfg.ch,
                             v.maxY - 2 * cfg.ch, RC_NULL_AREA, *t.chf);
    }
    // Region building reads this distance field, so the order is fixed.
    if (!rcBuildDistanceField(&ctx, *t.chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    t.cset = rcAllocContourSet();
    if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset))
        return nullptr;
    if (t.cset->nconts == 0) return nullptr;
    t.pmesh = rcAllocPolyMesh();
    if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return nullptr;
    t.dmesh = rcAllocPolyMeshDetail();
    if (!t.dmesh || !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *t.dmesh))
        return nullptr;
    if (t.pmesh->npolys == 0) return nullptr;
    for (int i = 0; i < t.pmesh->npolys; ++i) {
        // The flag must be taken from the area before the area is reset. With area 0 everywhere,
        // all polygons share one travel cost.
        t.pmesh->flags[i] = t.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        t.pmesh->areas[i] = 0;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = t.pmesh->verts;
    params.vertCount = t.pmesh->nverts;
    params.polys = t.pmesh->polys;
    params.polyAreas = t.pmesh->areas;
    params.polyFlags = t.pmesh->flags;
    params.polyCount = t.pmesh->npolys;
    params.nvp = t.pmesh->nvp;
    params.detailMeshes = t.dmesh->meshes;
    params.detailVerts = t.dmesh->verts;
    params.detailVertsCount = t.dmesh->nverts;
    params.detailTris = t.dmesh->tris;
    params.detailTriCount = t.dmesh->ntris;
    // Detour takes these three in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, t.pmesh->bmin);
    rcVcopy(params.bmax, t.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    // On success the buffer comes from Detour's allocator and belongs to the caller, which hands
    // it to the mesh or frees it with dtFree.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return nullptr;
    return data;
}

} // namespace

// Sums the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. Fewer than
// two corners give 0.
float NavMeshPath::length() const {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    release();
}

const dtQueryFilter& NavMesh::filter() const {
    return *filter_;
}

// The query goes first because it points into the mesh. Null pointers are accepted and the fields
// are reset, so repeated calls do no harm.
void NavMesh::release() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    polyCount_ = tileCount_ = 0;
}

bool NavMesh::build(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                    const NavMeshBuildSettings& s, const std::vector<NavMeshVolume>& solids) {
    const auto started = std::chrono::steady_clock::now();
    // The old mesh is dropped before the input is checked, so a failed build leaves no mesh rather
    // than the previous one.
    release();
    settings_ = s;
    const int nverts = static_cast<int>(vertices.size());
    const int ntris = static_cast<int>(indices.size() / 3);
    if (nverts == 0 || ntris == 0) return false;
    // Reads the vector as one run of floats, which relies on glm::vec3 being three packed floats.
    const float* verts = &vertices[0].x;
    float bmin[3], bmax[3];
    rcCalcBounds(verts, nverts, bmin, bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    const int ts = std::max(8, s.tileSize);
    // Division rounded up, so a partly filled last tile counts: 130 cells in tiles of 64 give (130
    // + 63) / 64 = 3.
    const int tw = (gw + ts - 1) / ts, th = (gh + ts - 1) / ts;
    // Tile and polygon numbers share 22 bits of a polygon reference. A grid of 3 by 2 tiles rounds
    // up to 8, which takes 3 bits and leaves 19 for the polygons of a tile. The cap of 14 allows
    // at most 16384 tiles.
    const int tileBits = std::min(ilog2(nextPow2(tw * th)), 14);
    const int polyBits = 22 - tileBits;

    mesh_ = dtAllocNavMesh();
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, bmin);
    params.tileWidth = ts * s.cellSize;
    params.tileHeight = ts * s.cellSize;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        release();
        return false;
    }

    // sort the triangles into the tiles they overlap (with the border every tile reads beyond its edge)
    const float tileWorld = ts * s.cellSize;
    // Must stay in step with borderSize in buildTile; a smaller value here would leave tiles
    // without triangles their margin needs.
    const float border = (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize;
    std::vector<std::vector<int>> buckets(static_cast<std::size_t>(tw) * th);
    for (int i = 0; i < ntris; ++i) {
        const glm::vec3& a = vertices[indices[i * 3]];
        const glm::vec3& b = vertices[indices[i * 3 + 1]];
        const glm::vec3& c = vertices[indices[i * 3 + 2]];
        const float minX = std::min({a.x, b.x, c.x}) - border, maxX = std::max({a.x, b.x, c.x}) + border;
        const float minZ = std::min({a.z, b.z, c.z}) - border, maxZ = std::max({a.z, b.z, c.z}) + border;
        // With tiles 16 wide starting at 0, a triangle from 15 to 17 and a border of 1 spans 14 to
        // 18 and lands in tiles 0 and 1. The clamp is needed because the border can reach outside
        // the grid.
        const int x0 = std::clamp(static_cast<int>(std::floor((minX - bmin[0]) / tileWorld)), 0, tw - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((maxX - bmin[0]) / tileWorld)), 0, tw - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((minZ - bmin[2]) / tileWorld)), 0, th - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((maxZ - bmin[2]) / tileWorld)), 0, th - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                auto& bucket = buckets[static_cast<std::size_t>(z) * tw + x];
                bucket.insert(bucket.end(), {indices[i * 3], indices[i * 3 + 1], indices[i * 3 + 2]});
            }
    }

    rcContext ctx(false);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            int size = 0;
            unsigned char* data =
                buildTile(ctx, s, verts, nverts, buckets[static_cast<std::size_t>(y) * tw + x], solids, x, y,
                          bmin, bmax, size);
            // Null covers both an empty tile and a failed step; either way the mesh just has a gap
            // here and the build goes on.
            if (!data) continue;
            // DT_TILE_FREE_DATA makes the mesh own the buffer, but only once the tile is added, so
            // a refused one is freed here.
            if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++tileCount_;
        }
    // The const pointer selects the public getTile overload; the non-const one is private in
    // Detour.
    const dtNavMesh* cm = mesh_;
    for (int i = 0; i < cm->getMaxTiles(); ++i) {
        const dtMeshTile* tile = cm->getTile(i);
        // Unused tile slots have no header.
        if (tile && tile->header) polyCount_ += tile->header->polyCount;
    }
    query_ = dtAllocNavMeshQuery();
    // 4096 is the number of search nodes, which bounds how far one path search can spread.
    if (!query_ || dtStatusFailed(query_->init(mesh_, 4096))) {
        release();
        return false;
    }
    buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return polyCount_ > 0;
}

std::optional<glm::vec3> NavMesh::nearestPoint(const glm::vec3& p, const glm::vec3& halfExtents) const {
    if (!query_) return std::nullopt;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, so the reference has to be
    // checked too.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &ref, nearest)) || !ref)
        return std::nullopt;
    return glm::vec3(nearest[0], nearest[1], nearest[2]);
}

std::optional<glm::vec3> NavMesh::samplePosition(const glm::vec3& p, float maxDistance) const {
    // The search box is a cube, so its corners lie beyond maxDistance. With a limit of 1, a hit
    // offset by (0.9, 0, 0.9) is about 1.27 away and is rejected by the next check.
    auto q = nearestPoint(p, glm::vec3(maxDistance));
    if (q && glm::distance(*q, p) > maxDistance) return std::nullopt;
    return q;
}

NavMeshPath NavMesh::calculatePath(const glm::vec3& from, const glm::vec3& to) const {
    NavMeshPath out;
    if (!query_) return out;
    const float ext[3] = {2.f, 4.f, 2.f};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // The status is not needed: when nothing lies within 2 units sideways and 4 up or down, the
    // reference stays 0.
    query_->findNearestPoly(&from.x, ext, filter_.get(), &startRef, start);
    query_->findNearestPoly(&to.x, ext, filter_.get(), &endRef, end);
    if (!startRef || !endRef) return out;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st =
        query_->findPath(startRef, endRef, start, end, filter_.get(), polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return out;
    float target[3];
    dtVcopy(target, end);
    // When the polygons stop short of the goal, the path aims for the point of the last one
    // closest to it.
    if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], end, target, nullptr);
    float straight[kMaxPathPolys * 3];
    int ncorners = 0;
    // Pulls the polygon corridor tight into the corners where the path turns, including both ends.
    query_->findStraightPath(start, target, polys, npolys, straight, nullptr, nullptr, &ncorners,
                             kMaxPathPolys);
    for (int i = 0; i < ncorners; ++i)
        out.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    out.status = (polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT))
                     ? NavMeshPathStatus::Complete
                     : NavMeshPathStatus::Partial;
    return out;
}

namespace {
// Detour wants a plain function for random numbers; the caller's source is parked here for one call.
thread_local const std::function<float()>* t_random = nullptr;
// Valid only while t_random is set. Detour expects values below 1, so a source that returns
// exactly 1 is held just under it.
float callRandom() {
    const float v = (*t_random)();
    return std::clamp(v, 0.f, 0.99999f);
}
} // namespace

std::optional<glm::vec3> NavMesh::randomReachablePoint(const glm::vec3& from, float radius,
                                                       const std::function<float()>& random) const {
    // An empty std::function would throw when called, so it is refused here.
    if (!query_ || !random) return std::nullopt;
    const float ext[3] = {2.f, 4.f, 2.f};
    dtPolyRef startRef = 0;
    float start[3];
    query_->findNearestPoly(&from.x, ext, filter_.get(), &startRef, start);
    if (!startRef) return std::nullopt;
    t_random = &random;
    dtPolyRef ref = 0;
    float pt[3];
    // Zero or a negative radius means practically no limit.
    const float r = radius > 0 ? radius : 1e6f;
    const dtStatus st =
        query_->findRandomPointAroundCircle(startRef, start, r, filter_.get(), callRandom, &ref, pt);
    t_random = nullptr;
    if (dtStatusFailed(st) || !ref) return std::nullopt;
    return glm::vec3(pt[0], pt[1], pt[2]);
}

} // namespace engine
