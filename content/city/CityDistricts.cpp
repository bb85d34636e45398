/*
 * Builds the land, props and district records that go beyond or on top of the plain city blocks.
 * Two entry points share one layout: one adds strips of land outside the blocks and fills them
 * through a builder per place, the other mostly derives districts from roads and point sets that
 * already exist. Both read the road lists, and the second also reads spawn points, so those must
 * be filled first. Geometry goes through a few box helpers, while each district gets a centre, a
 * radius, a start and, for many, places to stand. Coordinates are in the root's space, since the
 * grouping nodes are given no offset.
 */
#include "content/city/CityDistricts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/city/City.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::city {

namespace {

using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Transform;

// The yard keeps 8 m clear on either side within this strip, so its floor runs from x0 - 72 to x0
// - 8. Shrinking the strip narrows the yard, while the spacing of the piles stays fixed.
constexpr float kYardStrip = 80.f;     // metres of land the scrap yard's strip adds to the west
constexpr float kFortStrip = 100.f;    // and the fortress's to the south
constexpr float kRiverWidth = 40.f;    // the east river
constexpr float kEastBank = 40.f;      // the land beyond it
// Also sets the width of the road stub to the scrap yard, so changing it affects more than the
// bridge.
constexpr float kDeckHalfWidth = 7.f;  // half the bridge's width (a road's)
constexpr float kFortWallHeight = 9.f; // soldiers stand on the wall walk
constexpr float kFortTowerHeight = 15.f;

const glm::vec4 kEarth{0.45f, 0.4f, 0.33f, 1};
const glm::vec4 kGravel{0.5f, 0.5f, 0.48f, 1};
const glm::vec4 kFence{0.5f, 0.52f, 0.5f, 1};
const glm::vec4 kStone{0.55f, 0.5f, 0.42f, 1};
const glm::vec4 kRiver{0.12f, 0.3f, 0.45f, 1};
const glm::vec4 kBank{0.6f, 0.59f, 0.56f, 1};
const glm::vec4 kRail{0.85f, 0.75f, 0.2f, 1};
// Indexed by a piece's place in its pile, so the colours run in the same order from bottom to top
// in each pile.
const glm::vec4 kRust[] = {
    {0.45f, 0.25f, 0.15f, 1}, {0.35f, 0.3f, 0.25f, 1}, {0.55f, 0.35f, 0.2f, 1}, {0.3f, 0.32f, 0.35f, 1}};

// A small deterministic sequence for the districts' looks (apart from the blocks' own).
struct Scatter {
    // The whole state of the sequence: the same starting value gives the same draws, and adding or
    // removing a draw shifts all that follow.
    std::uint32_t state;
    float unit() {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. The top 24 bits are
        // then scaled to 0 up to but not including 1; a float holds 24 bits exactly. From state 91
        // the first step gives 1165375998, and 4552249 / 16777216 is about 0.271.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
    float range(float a, float b) { return a + (b - a) * unit(); }
};

// An empty, unscaled node for grouping. Boxes carry their size as scale, so hanging children under
// a box would stretch them; they go under a node like this instead.
GameObject* part(const std::string& name, Transform* parent) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    return go;
}

// A visible box between the corners `lo` and `hi` (before its turn about the vertical); `solid` adds a
// collider that the navigation mesh takes in.
GameObject* box(const std::string& name, Transform* parent, glm::vec3 lo, glm::vec3 hi, glm::vec4 colour,
                bool solid = true, glm::vec3 euler = glm::vec3(0.f)) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    // The midpoint becomes the position and the difference the scale, so `euler` turns the box
    // about its own centre. `lo` must be below `hi` on each axis, or the scale goes negative.
    go->transform()->setLocalPosition((lo + hi) * 0.5f);
    go->transform()->setLocalEulerAngles(euler);
    go->transform()->setLocalScale(hi - lo);
    go->addComponent<engine::MeshRenderer>(PrimitiveMesh::Box, colour);
    if (solid) go->addComponent<engine::BoxCollider>()->setNavigationStatic(true);
    return go;
}

// Flat ground: drawn, solid, walkable, casting no shadow.
void ground(const std::string& name, Transform* parent, glm::vec2 lo, glm::vec2 hi, glm::vec4 colour,
            float top = 0.f) {
    // The second component of the 2D corners is z, not height. The slab reaches 4 m down from
    // `top`, so a small change of `top` moves the surface without leaving a thin sheet.
    auto* g = box(name, parent, {lo.x, top - 4.f, lo.y}, {hi.x, top, hi.y}, colour);
    g->getComponent<engine::MeshRenderer>()->material().castShadows = false;
}

float yawTowards(const glm::vec3& from, const glm::vec3& to) {
    // The x difference comes first in atan2 so that 0 means +z, as `startYaw` expects: a target
    // due +x gives 90, one due -x gives -90.
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

// The road crossing nearest to `near`, facing `centre`: a district's start.
void startNear(District& d, const CityLayout& layout, const glm::vec3& near) {
    // Compares each pair of a north-south and an east-west road on the ground plane. The test is
    // strict, so the first of two equally near crossings wins. With no roads, `d.start` keeps its
    // earlier value.
    float best = std::numeric_limits<float>::max();
    for (float x : layout.roadX)
        for (float z : layout.roadZ)
            if (const float dist = glm::distance(glm::vec2(x, z), glm::vec2(near.x, near.z)); dist < best) {
                best = dist;
                d.start = {x, 0.f, z};
            }
    // Reads `d.centre`, so callers set the centre before calling this.
    d.startYaw = yawTowards(d.start, d.centre);
}

// `x0` is the west edge of the land before it was widened and `zc` the z of the gate's middle.
// `layout.roadX` must not be empty, since the start is taken from its first entry.
void scrapYard(Transform* root, CityLayout& layout, float x0, float zc) {
    Transform* y = part("ScrapYard", root)->transform();
    const float west = x0 - kYardStrip + 8.f, east = x0 - 8.f, south = zc - 40.f, north = zc + 40.f;
    const float gate = 9.f, high = 3.5f, thick = 0.5f;
    // Raised 1 cm above the land strip beneath it, whose top is at 0, so the two surfaces don't
    // flicker against each other.
    ground("yardFloor", y, {west, south}, {east, north}, kEarth, 0.01f);
    box("yardFence", y, {west, 0, south - thick}, {east, high, south}, kFence);
    box("yardFence", y, {west, 0, north}, {east, high, north + thick}, kFence);
    box("yardFence", y, {west - thick, 0, south}, {west, high, north}, kFence);
    // The east fence is built in two pieces that stop 9 m either side of `zc`, leaving an 18 m
    // gate for the 14 m road stub.
    box("yardFence", y, {east, 0, south}, {east + thick, high, zc - gate}, kFence);
    box("yardFence", y, {east, 0, zc + gate}, {east + thick, high, north}, kFence);
    // piles of scrap and flattened car bodies in two rows, a lane down the middle from the gate
    Scatter dice{91};
    District& d = layout.districts[std::string(CityDistricts::scrapYard)];
    d.centre = {(west + east) * 0.5f, 0.f, zc};
    d.radius = 45.f;
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 4; ++k) {
            // Piles stand 9, 24, 39 and 54 m from the west fence, 22 m either side of the lane.
            // Their stands lie 7.5 m further east and 10 m nearer the lane, so the last is at 61.5
            // m, still inside the 64 m yard.
            const glm::vec3 at(west + 9.f + k * 15.f, 0.f, zc + (row ? 22.f : -22.f));
            Transform* pile = part("scrapPile", y)->transform();
            // Inside this loop `part` is the index and hides the helper function, which is why the
            // pile's node is made before it. Layers rise by 0.9 m while pieces are at least 1 m
            // high, so before tilting they overlap rather than float.
            for (int part = 0; part < 4; ++part) {
                const glm::vec3 half(dice.range(1.2f, 2.6f), dice.range(0.5f, 1.1f), dice.range(1.f, 2.2f));
                const glm::vec3 c =
                    at + glm::vec3(dice.range(-2.f, 2.f), part * 0.9f + half.y, dice.range(-2.f, 2.f));
                box("scrap", pile, c - half, c + half, kRust[part % 4], true,
                    {dice.range(-12.f, 12.f), dice.range(0.f, 90.f), dice.range(-12.f, 12.f)});
            }
            // open ground between the piles and along the lane
            d.stands.push_back(at + glm::vec3(7.5f, 0.01f, row ? -10.f : 10.f));
        }
    for (int k = 0; k < 4; ++k)
        d.stands.push_back({west + 12.f + k * 15.f, 0.01f, zc});
    // a crane over the yard
    box("craneMast", y, {west + 4.f, 0, north - 6.f}, {west + 5.5f, 22.f, north - 4.5f}, kRail);
    // Drawn without a collider, unlike the mast.
    box("craneJib", y, {west + 4.f, 21.f, north - 6.f}, {west + 34.f, 22.5f, north - 4.5f}, kRail, false);
    // on the ring road before the gate, looking in
    d.start = {layout.roadX.front(), 0.f, zc};
    // Faces -x, towards the gate. The start is set by hand because `zc` normally lies between two
    // crossings, where startNear would not put it.
    d.startYaw = -90.f;
}

// `z0` is the south edge of the land before widening. The fort is centred on x = 0 and spans 74 m
// in z, leaving 16 m to the old edge and 10 m to the edge of the new strip.
void fortress(Transform* root, CityLayout& layout, float z0) {
    Transform* f = part("Fortress", root)->transform();
    const float west = -40.f, east = 40.f, south = z0 - 90.f, north = z0 - 16.f;
    const float wall = 3.f, gate = 8.f, h = kFortWallHeight;
    ground("fortCourt", f, {west, south}, {east, north}, kGravel, 0.01f);
    box("fortWall", f, {west, 0, south}, {east, h, south + wall}, kStone);
    box("fortWall", f, {west, 0, north - wall}, {-gate, h, north}, kStone);
    box("fortWall", f, {gate, 0, north - wall}, {east, h, north}, kStone);
    // Fills the top 2.5 m of the 16 m opening between the two north wall pieces, leaving 6.5 m
    // clear below it.
    box("fortGate", f, {-gate, h - 2.5f, north - wall}, {gate, h, north}, kStone); // the arch over the gate
    box("fortWall", f, {west, 0, south}, {west + wall, h, north}, kStone);
    box("fortWall", f, {east - wall, 0, south}, {east, h, north}, kStone);
    District& d = layout.districts[std::string(CityDistricts::fortress)];
    d.centre = {0.f, 0.f, (south + north) * 0.5f};
    d.radius = 50.f;
    for (float x : {west, east - 8.f})
        for (float z : {south, north - 8.f}) {
            // The loops give each tower's lowest corner, hence the 8 m taken off on the east and
            // north sides to keep the towers flush with the outer walls.
            box("fortTower", f, {x, 0, z}, {x + 8.f, kFortTowerHeight, z + 8.f}, kStone * 0.9f);
            d.stands.push_back({x + 4.f, kFortTowerHeight + 0.05f, z + 4.f});
        }
    box("Keep", f, {-12.f, 0, south + 6.f}, {12.f, 12.f, south + 22.f}, kStone * 0.8f);
    // the court, then the wall walks
    for (float x : {-24.f, -8.f, 8.f, 24.f})
        for (float z : {south + 32.f, south + 48.f, south + 62.f})
            d.stands.push_back({x, 0.01f, z});
    // At x = 28 the stands are beside the corner towers, which begin at x = 32, and clear of the
    // gate. Subtracting half the wall's thickness puts them on its middle line.
    for (float x : {-28.f, 28.f})
        d.stands.push_back({x, h + 0.05f, north - wall * 0.5f});
    d.stands.push_back({west + wall * 0.5f, h + 0.05f, d.centre.z});
    d.stands.push_back({east - wall * 0.5f, h + 0.05f, d.centre.z});
    startNear(d, layout, {0.f, 0.f, z0 + 60.f});
}

// `x1` is the old east edge, where the river begins, and `z0` to `land` is its extent in z. No
// ground slab covers this strip, so the bed and the banks built here close it.
void riverAndBridge(Transform* root, CityLayout& layout, float x1, float z0, float land) {
    Transform* r = part("EastRiver", root)->transform();
    const float far = x1 + kRiverWidth;
    auto* water = box("RiverWater", r, {x1, layout.waterLevel - 0.01f, z0}, {far, layout.waterLevel, land},
                      kRiver, false);
    water->getComponent<engine::MeshRenderer>()->material().castShadows = false;
    auto* volume = GameObject::create("RiverVolume");
    volume->setTag("Water");
    volume->transform()->setParent(r, false);
    // The centre is 4 m under the surface and the box 8 m high, so the trigger's top meets the
    // drawn water. At a water level of -1.5 it covers -9.5 to -1.5.
    volume->transform()->setLocalPosition({(x1 + far) * 0.5f, layout.waterLevel - 4.f, (z0 + land) * 0.5f});
    auto* trigger = volume->addComponent<engine::BoxCollider>();
    trigger->setSize({kRiverWidth, 8.f, land - z0});
    trigger->setIsTrigger(true);
    // The collider is added by hand instead of through `solid`, which would also mark the bed for
    // the navigation mesh.
    box("riverBed", r, {x1, -14.f, z0}, {far, -12.f, land}, kEarth, false)
        ->addComponent<engine::BoxCollider>();
    // embankments: the river's walls, railings on both banks but where the bridge meets them
    const float deck = kDeckHalfWidth;
    box("embankment", r, {x1 - 0.5f, -12.f, z0}, {x1, 0.f, land}, kBank);
    box("embankment", r, {far, -12.f, z0}, {far + 0.5f, 0.f, land}, kBank);
    // The gap in the railings runs from z = -8 to 8, just wider than the parapets, whose outer
    // faces are at 7.6.
    for (float x : {x1 - 0.5f, far})
        for (auto [a, b] : {std::pair{z0, -deck - 1.f}, std::pair{deck + 1.f, land - 1.f}})
            box("riverRailing", r, {x, 0.f, a}, {x + 0.5f, 1.1f, b}, kRail);
    // the bridge: a deck level with the roads, parapets, piers down into the water
    Transform* b = part("EastBridge", r)->transform();
    // Reaches 2 m into the land on both banks, so there is no gap to fall through where deck and
    // ground meet.
    box("bridgeDeck", b, {x1 - 2.f, -1.2f, -deck}, {far + 2.f, 0.f, deck}, kBank * 0.85f);
    box("bridgeParapet", b, {x1, 0.f, -deck - 0.6f}, {far, 1.1f, -deck}, kBank);
    box("bridgeParapet", b, {x1, 0.f, deck}, {far, 1.1f, deck + 0.6f}, kBank);
    for (float x : {x1 + kRiverWidth / 3.f, x1 + 2.f * kRiverWidth / 3.f})
        box("bridgePier", b, {x - 1.5f, -12.f, -deck + 1.f}, {x + 1.5f, -1.2f, deck - 1.f}, kBank * 0.7f);
    // the blockade: trucks parked across the deck, a gap between them to ride through
    District& d = layout.districts[std::string(CityDistricts::eastBridge)];
    d.centre = {(x1 + far) * 0.5f, 0.f, 0.f};
    d.radius = 45.f;
    const glm::vec4 olive{0.3f, 0.35f, 0.2f, 1}, cab{0.25f, 0.28f, 0.18f, 1};
    const struct {
        float x, z, yaw;
    } trucks[] = {{x1 + 10.f, -3.2f, 70.f}, {x1 + 22.f, 3.f, -65.f}, {x1 + 33.f, -2.5f, 80.f}};
    // Trucks stand on alternate sides, turned mostly along the bridge. The first covers z of about
    // -5.5 to -0.9 and the second about 0.4 to 5.5, so the way through weaves from one side to the
    // other.
    for (auto t : trucks) {
        auto* truck = GameObject::create("militiaTruck");
        truck->transform()->setParent(b, false);
        truck->transform()->setLocalPosition({t.x, 0.f, t.z});
        truck->transform()->setLocalEulerAngles({0, t.yaw, 0});
        box("cargo", truck->transform(), {-1.2f, 0.5f, -3.5f}, {1.2f, 3.f, 1.2f}, olive);
        box("cab", truck->transform(), {-1.2f, 0.5f, 1.4f}, {1.2f, 2.4f, 3.4f}, cab);
    }
    // On the deck these are 4, 16, 28 and 38 m from the west bank, which falls between and beyond
    // the trucks at 10, 22 and 33 m. Move the two lists together.
    for (float x : {x1 - 6.f, x1 + 4.f, x1 + 16.f, x1 + 28.f, far - 2.f, far + 8.f})
        for (float z : {-4.5f, 4.5f})
            d.stands.push_back({x, 0.01f, z});
    // the east bank: open ground and a few sheds
    Transform* e = part("EastBank", root)->transform();
    const float bankEast = far + kEastBank;
    for (int k = 0; k < 4; ++k) {
        // Gives -120, -50, 20 and 90. With sheds 30 m long, z from -20 to 20 stays open where the
        // bridge comes ashore.
        const float z = -120.f + k * 70.f;
        if (std::abs(z) < 20.f) continue;
        box("Building East " + std::to_string(k), e, {far + 12.f, 0.f, z}, {bankEast - 6.f, 9.f, z + 30.f},
            kBank * 0.75f);
    }
    for (float z : {-12.f, 12.f})
        d.stands.push_back({far + 12.f, 0.01f, z});
    startNear(d, layout, {x1 - 60.f, 0.f, 0.f});
    // Replaces the heading startNear worked out; the line after it likewise moves the start onto
    // the bridge's axis at z = 0, so the player faces straight across.
    d.startYaw = 90.f; // straight down the road onto the bridge
    d.start.z = 0.f;
}

} // namespace

void growOuterDistricts(Transform* root, CityLayout& layout, const CitySettings& s) {
    if (!s.campaignDistricts) return;
    // The old edges are copied before the layout is widened below. The builders work from these
    // copies, and reading `layout.min` or `layout.max` there instead would place everything one
    // strip too far out.
    const float x0 = layout.min.x, x1 = layout.max.x, z0 = layout.min.z;
    const float land = s.harbour ? layout.quayEdgeZ : layout.max.z;
    Transform* g = part("OuterDistricts", root)->transform();
    const float west = x0 - kYardStrip, south = z0 - kFortStrip, east = x1 + kRiverWidth + kEastBank;
    // The three slabs meet without overlapping: the west one takes the south-west corner, the
    // south one runs under the river's southern end to the far east edge, and the river's own
    // strip stays open.
    ground("westLand", g, {west, south}, {x0, land}, kEarth * 1.1f);
    ground("southLand", g, {x0, south}, {east, z0}, kGravel * 0.95f);
    ground("eastLand", g, {x1 + kRiverWidth, z0}, {east, land}, kEarth * 1.1f);
    // the road stubs that lead out to the yard's gate and over the bridge
    const float yardZ = layout.roadZ.size() > 3 ? (layout.roadZ[2] + layout.roadZ[3]) * 0.5f : 0.f;
    ground("yardRoad", g, {x0 - 8.f, yardZ - kDeckHalfWidth}, {x0, yardZ + kDeckHalfWidth},
           glm::vec4(0.22f, 0.22f, 0.24f, 1), 0.005f);
    // buildCityEdges and watchPlayerBodies take their limits from these bounds, so they must be
    // widened before either runs. The north side doesn't grow, so `max.z` is left alone.
    layout.min.x = west;
    layout.min.z = south;
    layout.max.x = east;
    scrapYard(g, layout, x0, yardZ);
    fortress(g, layout, z0);
    riverAndBridge(g, layout, x1, z0, land);
}

void nameInnerDistricts(Transform* root, CityLayout& layout, const CitySettings& s) {
    // Guards the fixed indices below. With four roads `mid + 1` is 3, the last valid one.
    if (layout.roadX.size() < 4 || layout.roadZ.size() < 4) return;
    auto& all = layout.districts;
    const float xe = layout.roadX.back();
    const float zs = layout.roadZ.front(), zn = layout.roadZ.back();

    // the market: stalls with awnings on the pavements round a crossing ahead of the first spawn
    const auto& spawns = layout.pointSet(CitySets::playerSpawns);
    const glm::vec3 first = spawns.empty() ? glm::vec3(0.f) : spawns.front();
    const std::size_t mid = layout.roadX.size() / 2;
    // Indexing creates the entry if it is absent. References into a std::map stay valid when other
    // entries are added, so `m` can be held across later insertions.
    District& m = all[std::string(CityDistricts::marketSquare)];
    m.centre = {layout.roadX[mid + 1], 0.f, layout.roadZ[1]};
    m.radius = 40.f;
    Transform* stalls = part("MarketStalls", root)->transform();
    const glm::vec4 awnings[] = {{0.8f, 0.2f, 0.2f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.2f, 0.5f, 0.8f, 1}};
    // Distance from the crossing's centre to the middle of the pavement: 7 + 1.75 = 8.75 with the
    // default settings. The stalls then stand 12.75, 16.75 and 20.75 along each street.
    const float kerb = s.roadWidth * 0.5f + s.sidewalkWidth * 0.5f;
    int k = 0;
    for (float sx : {-1.f, 1.f})
        if (s.campaignDistricts)
            for (float sz : {-1.f, 1.f})
                for (int n = 0; n < 3; ++n) {
                    // along both streets away from the corner
                    const float along = kerb + 4.f + n * 4.f;
                    for (const glm::vec3 off :
                         {glm::vec3(sx * along, 0.2f, sz * kerb), glm::vec3(sx * kerb, 0.2f, sz * along)}) {
                        const glm::vec3 c = m.centre + off;
                        box("stall", stalls, c + glm::vec3(-0.9f, 0, -0.9f), c + glm::vec3(0.9f, 1.f, 0.9f),
                            glm::vec4(0.55f, 0.4f, 0.25f, 1));
                        // Not solid, so the awning's overhang blocks nothing.
                        box("awning", stalls, c + glm::vec3(-1.1f, 2.2f, -1.1f),
                            c + glm::vec3(1.1f, 2.35f, 1.1f), awnings[k++ % 3], false);
                    }
                }
    m.start = {first.x, 0.f, first.z};
    m.startYaw = 0.f; // up the avenue, the square ahead on the right

    if (s.harbour) {
        const float quayZ = (layout.quayEdgeZ + (zn + s.roadWidth * 0.5f)) * 0.5f;
        // One body serves both ends of the quay, with `sign` mirroring x. This relies on the roads
        // lying symmetrically about x = 0, as `-xe` stands in for the westernmost road.
        for (auto [name, sign] :
             {std::pair{CityDistricts::docks, -1.f}, std::pair{CityDistricts::seafront, 1.f}}) {
            District& d = all[std::string(name)];
            d.centre = {sign * xe * 0.5f, 0.f, quayZ};
            d.radius = 75.f;
            // the quay either side of the containers' row
            for (float x = 15.f; x < xe - 5.f; x += 10.f)
                for (float z : {quayZ - 7.f, layout.quayEdgeZ - 3.f})
                    d.stands.push_back({sign * x, 0.01f, z});
            // Shares the ship positions out by side; one at exactly x = 0 goes to neither
            // district.
            for (const glm::vec3& p : layout.pointSet(CitySets::battleshipSpawns))
                if (p.x * sign > 0) d.water.push_back(p);
            d.start = {sign * xe, 0.f, layout.roadZ[layout.roadZ.size() - 2]};
            d.startYaw = yawTowards(d.start, d.centre);
        }
    }

    // a convoy halted on the ring road's east side
    District& ring = all[std::string(CityDistricts::ringRoad)];
    ring.centre = {xe, 0.f, 0.f};
    ring.radius = 75.f;
    // Nine steps of 16 m in two lanes give 18 stands.
    for (float z = -64.f; z <= 64.f; z += 16.f)
        for (float lane : {-3.f, 3.f})
            ring.stands.push_back({xe + lane, 0.01f, z});
    ring.start = {xe, 0.f, zs};
    ring.startYaw = 0.f;

    District& down = all[std::string(CityDistricts::downtown)];
    down.centre = {0.f, 0.f, 0.f};
    down.radius = 80.f;
    // Aims one block and one road north of the southernmost road, 58 m with the default settings,
    // and takes the crossing nearest to that.
    startNear(down, layout, {0.f, 0.f, zs + s.blockSize + s.roadWidth});

    // the towers: the tall roofs of the western and the northern half of the city
    const auto& roofs = layout.pointSet(CitySets::rooftopSpawns);
    for (auto [name, west] :
         {std::pair{CityDistricts::towers, true}, std::pair{CityDistricts::skyline, false}}) {
        glm::vec3 sum(0.f);
        int n = 0;
        for (const glm::vec3& r : roofs)
            if ((r.x < 0) == west) {
                sum += glm::vec3(r.x, 0.f, r.z);
                ++n;
            }
        // Avoids dividing by zero, and comes before the map is indexed so that a side without
        // roofs gets no entry here.
        if (n == 0) continue;
        District& d = all[std::string(name)];
        d.centre = sum / static_cast<float>(n);
        d.radius = 70.f;
        // Looks 80 m south of the roofs' average position, so the start tends to be some way back
        // from the towers and facing them.
        startNear(d, layout, d.centre - glm::vec3(0, 0, 80.f));
    }
}

} // namespace content::city
