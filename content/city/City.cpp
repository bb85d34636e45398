/*
 * Generates a city from CitySettings as a tree of game objects, along with a CityLayout of plain
 * data: road lines, bounds, named points and named loops. buildCity fixes the road grid first,
 * since the Builder steps work from the origin, pitch and road lists, and then runs the steps over
 * one shared layout. The steps also share one Dice, so adding, removing or moving a draw changes
 * what later steps generate. Points and loops gather in the layout while the steps run, and are
 * turned into marker objects near the end. Scene-wide fog, sky and ambient light are set apart
 * from the build, by applyCityLighting.
 */
#include "content/city/City.h"
#include "content/city/CityDistricts.h"
#include "content/city/CityEdges.h"
#include <array>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::city {

using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Transform;

// An unknown name gives a reference to one shared empty vector, so callers can loop over the
// result without a test. A found set is returned by reference into the layout and lives no longer
// than the layout does.
const std::vector<glm::vec3>& CityLayout::pointSet(std::string_view name) const {
    static const std::vector<glm::vec3> none;
    auto it = points.find(name);
    return it == points.end() ? none : it->second;
}

// Works like pointSet: a missing name gives an empty list of loops, not an error.
const std::vector<std::vector<glm::vec3>>& CityLayout::loopSet(std::string_view name) const {
    static const std::vector<std::vector<glm::vec3>> none;
    auto it = loops.find(name);
    return it == loops.end() ? none : it->second;
}

// Here a missing name gives nullptr, unlike the two lookups above, so the result has to be tested
// before use.
const District* CityLayout::district(std::string_view name) const {
    auto it = districts.find(name);
    return it == districts.end() ? nullptr : &it->second;
}

City* City::find() {
    return engine::findObjectOfType<City>();
}

namespace {

// A small deterministic random source (the same numbers on every platform for a seed).
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // The state only moves on by a fixed odd step and the mixing is done on a copy, so the state
    // runs through all 64-bit values before it repeats. The arithmetic is unsigned, so overflow
    // wraps by definition.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and at most
    // 1 - 2^-24. With more bits the conversion could round up to 1.
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    float range(float a, float b) { return a + (b - a) * unit(); }
    // Gives 0 to n - 1. For n of zero or less it returns 0 without drawing, while n = 1 also gives
    // 0 but does use up a draw.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Fisher-Yates from the back: slot i - 1 swaps with one of the slots 0 to i - 1, itself
    // included. It uses size - 1 draws. The order that std::shuffle gives is left to each library,
    // so a seed would not fix it.
    template <class T> void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[below(static_cast<int>(i))]);
    }

private:
    std::uint64_t state_;
};

const glm::vec4 kAsphalt{0.22f, 0.22f, 0.24f, 1};
const glm::vec4 kPavement{0.62f, 0.61f, 0.58f, 1};
const glm::vec4 kKerb{0.75f, 0.74f, 0.7f, 1};
const glm::vec4 kLine{0.92f, 0.86f, 0.45f, 1};
const glm::vec4 kGrass{0.3f, 0.5f, 0.24f, 1};
const glm::vec4 kWater{0.12f, 0.3f, 0.45f, 1};
const glm::vec4 kQuay{0.5f, 0.48f, 0.45f, 1};
const glm::vec4 kFacades[] = {{0.72f, 0.66f, 0.56f, 1}, {0.55f, 0.38f, 0.3f, 1}, {0.6f, 0.62f, 0.65f, 1},
                              {0.78f, 0.76f, 0.7f, 1},  {0.42f, 0.45f, 0.5f, 1}, {0.66f, 0.5f, 0.36f, 1},
                              {0.35f, 0.4f, 0.42f, 1},  {0.8f, 0.72f, 0.6f, 1}};

// Façade pictures: 4 x 4 bays of 3.5 m, each a window in a wall. The wall is white (the building's colour
// tints it); the glass is dark with a lighter top, like a sky reflection. Two styles: separate windows and
// office bands. The matching glow picture lights about one window in five, warm, for streets that read at
// a glance and towers that look lived in.
constexpr float kBayMetres = 3.5f;
// A picture is 4 * 32 = 128 pixels a side and stands for 4 * 3.5 = 14 m of wall, the length
// building() sets as tiling.
constexpr int kBays = 4;
constexpr int kBayPixels = 32;

// Both pictures have the same size and bay grid, so a glowing pane lies exactly over the glass it
// belongs to.
struct FacadePictures {
    engine::Texture wall, glow;
};

// Paints wall and glow in one pass over the pixels. The wall depends on `office` alone; the seed
// only decides which of the 16 bays are lit.
FacadePictures makeFacade(bool office, std::uint32_t seed) {
    const int side = kBays * kBayPixels;
    auto wall = std::make_shared<engine::Picture>();
    auto glow = std::make_shared<engine::Picture>();
    for (auto* p : {wall.get(), glow.get()}) {
        p->width = p->height = side;
        // Filling with 255 makes every pixel opaque: the loop below writes red, green and blue but
        // leaves alpha alone.
        p->pixels.assign(std::size_t(side) * side * 4, 255);
    }
    std::uint32_t state = seed;
    // A linear congruential generator. Its low bits repeat after short periods, so only the upper
    // 24 are used, giving a value from 0 to just under 1.
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    // Drawn once per bay before the pixel loop, so that all pixels of one window agree on being
    // lit.
    std::vector<bool> lit(kBays * kBays);
    for (std::size_t k = 0; k < lit.size(); ++k)
        lit[k] = next() < 0.22f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int bx = x / kBayPixels, by = y / kBayPixels;
            const int px = x % kBayPixels, py = y % kBayPixels; // py from the top of the bay
            // Office glass spans columns 1 to 30 of 32, which leaves a two-pixel strip of wall
            // between neighbouring bays and reads as a band. A separate window is 16 pixels wide,
            // or 1.75 m of a 3.5 m bay.
            const bool glass = office ? (py >= 9 && py <= 26 && px >= 1 && px <= 30)
                                      : (py >= 7 && py <= 25 && px >= 8 && px <= 23);
            const bool frame = !office && glass && (px == 15 || px == 16);
            std::uint8_t* w = wall->pixels.data() + (std::size_t(y) * side + x) * 4;
            std::uint8_t* g = glow->pixels.data() + (std::size_t(y) * side + x) * 4;
            if (glass && !frame) {
                // Glass rows run from 7 to 26 across both styles, so t stays within 0 to 1 and the
                // bytes cannot overflow: red goes from 100 at row 7 down to 60 at row 26.
                const float t = float(py - 7) / 19.f; // lighter at the top of the pane
                w[0] = std::uint8_t(60 + 40 * (1 - t));
                w[1] = std::uint8_t(80 + 45 * (1 - t));
                w[2] = std::uint8_t(105 + 50 * (1 - t));
            } else {
                // The sill fills the two rows right under the pane, which ends at row 25, and
                // sticks out two pixels on either side. Row 0 of each bay is slightly darker and
                // draws a line between storeys.
                const bool sill = !office && py >= 26 && py <= 27 && px >= 6 && px <= 25;
                const std::uint8_t v = sill ? 200 : (py == 0 ? 215 : 240);
                w[0] = w[1] = w[2] = v;
            }
            // Wall, frame and unlit panes stay black in the glow picture, so only the lit glass
            // adds light.
            const bool on = glass && !frame && lit[std::size_t(by * kBays + bx)];
            g[0] = on ? 255 : 0;
            g[1] = on ? 205 : 0;
            g[2] = on ? 130 : 0;
        }
    return {wall, glow};
}

// The four pictures are painted on the first call and then shared by all buildings. Even styles
// have separate windows, odd ones office bands, and the modulo keeps the index in range.
const FacadePictures& facadePictures(int style) {
    static const std::array<FacadePictures, 4> all = {makeFacade(false, 11), makeFacade(true, 23),
                                                      makeFacade(false, 37), makeFacade(true, 41)};
    return all[std::size_t(style) % all.size()];
}

GameObject* group(const std::string& name, Transform* parent) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    return go;
}

// A visible, optionally solid box. `solid` adds a collider marked for the navigation mesh.
GameObject* block(const std::string& name, Transform* parent, glm::vec3 center, glm::vec3 size,
                  glm::vec4 color, bool solid, glm::vec3 euler = glm::vec3(0.f)) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition(center);
    go->transform()->setLocalEulerAngles(euler);
    auto* r = go->addComponent<engine::MeshRenderer>(PrimitiveMesh::Box, color);
    // The size becomes the object's own scale, so anything parented to a block is measured in
    // fractions of that block, not in metres. building() divides by the height for this reason
    // when it places the roof unit.
    go->transform()->setLocalScale(size);
    (void)r;
    if (solid) {
        auto* c = go->addComponent<engine::BoxCollider>(); // unit box, scaled with the object
        c->setNavigationStatic(true);
    }
    return go;
}

// A solid jump ramp: a wedge `length` long and `width` wide that rises from the ground at its -x end to
// `height` at its +x end, where it drops off. Drawn and collided as the same closed shape, so nothing can
// drive under it or into it; static and part of the navigation mesh.
GameObject* wedge(const std::string& name, Transform* parent, glm::vec3 base, float length, float width,
                  float height, glm::vec4 color, float yawDeg) {
    const float hx = length * 0.5f, hz = width * 0.5f;
    const glm::vec3 lowL{-hx, 0, -hz}, lowR{-hx, 0, hz}, backL{hx, 0, -hz}, backR{hx, 0, hz},
        topL{hx, height, -hz}, topR{hx, height, hz};
    // A point inside the wedge, used to tell which way is out. At x = 0.33 * hx the slope is about
    // 0.67 * height high, so a third of the height lies well below it.
    const glm::vec3 middle{hx * 0.33f, height * 0.33f, 0};
    auto mesh = std::make_shared<engine::MeshData>();
    std::vector<glm::vec3> points;
    std::vector<int> triangles;
    // flat faces: every face has its own corners, so its normal is the face's
    const auto face = [&](std::initializer_list<glm::vec3> corners) {
        // Corners must lie in one plane and follow each other round the face. The first three must
        // not be in line, or the cross product is zero and has no direction to normalize.
        std::vector<glm::vec3> c(corners);
        glm::vec3 n = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
        glm::vec3 centre(0.f);
        for (const auto& v : c)
            centre += v / static_cast<float>(c.size());
        if (glm::dot(n, centre - middle) < 0) { // wound the other way: seen from outside counter-clockwise
            std::reverse(c.begin(), c.end());
            n = -n;
        }
        // Indices count from the first corner of this face, so it must be read before the corners
        // are added.
        const auto first = static_cast<std::uint32_t>(mesh->positions.size());
        for (const auto& v : c) {
            mesh->positions.push_back(v);
            mesh->normals.push_back(n);
            // The collider's points grow in step with the mesh positions, which lets both use the
            // same indices.
            points.push_back(v);
        }
        // Splits the face into a fan from corner 0: four corners give triangles 0-1-2 and 0-2-3,
        // three corners give just one.
        for (std::uint32_t k = 1; k + 1 < c.size(); ++k)
            for (std::uint32_t i : {0u, k, k + 1}) {
                mesh->indices.push_back(first + i);
                triangles.push_back(static_cast<int>(first + i));
            }
    };
    face({lowL, topL, topR, lowR});   // the slope
    face({backL, backR, topR, topL}); // the drop at the top end
    face({lowL, backL, topL});        // the sides
    face({lowR, topR, backR});
    face({lowL, lowR, backR, backL}); // the underside, on the ground
    // Has to come after the last face, since the bounds are taken from the finished positions.
    mesh->computeBounds();
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition(base);
    go->transform()->setLocalEulerAngles({0, yawDeg, 0});
    engine::Material look;
    look.color = color;
    go->addComponent<engine::MeshRenderer>(engine::MeshHandle(mesh), look);
    auto* c = go->addComponent<engine::MeshCollider>();
    c->setMesh(std::move(points), std::move(triangles));
    c->setNavigationStatic(true);
    return go;
}

// Ground, roads and what lies flat on them: nothing stands up to throw a shadow, so they are left out of
// the shadow map (they still receive shadows).
GameObject* flat(GameObject* go) {
    // The object must already have a MeshRenderer, as the pointer is used without a test.
    go->getComponent<engine::MeshRenderer>()->material().castShadows = false;
    return go;
}

GameObject* marker(const std::string& name, Transform* parent, glm::vec3 at) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition(at);
    return go;
}

// Holds the settings and the layout by reference, so both must outlive it. The grid fields below
// start at zero and are filled in by buildCity before the first step runs.
struct Builder {
    const CitySettings& s;
    CityLayout& layout;
    Dice dice;
    Transform* root;
    // x0 and z0 are the city's lowest corner, at the outer edge of the first roads. width and
    // depth take in the roads on both sides but not the quay, and pitch is one block plus one
    // road.
    float x0 = 0, z0 = 0, width = 0, depth = 0, pitch = 0;

    // A road comes before the first block, so block 0 starts one road width in from x0.
    float blockMinX(int i) const { return x0 + s.roadWidth + i * pitch; }
    float blockMinZ(int j) const { return z0 + s.roadWidth + j * pitch; }

    void ground() {
        Transform* g = group("Ground", root)->transform();
        // The quay lengthens the city by 24 m towards +z. The same 24 appears in harbour() and in
        // the layout bounds in buildCity, and all of them have to change together. The slab below
        // is 8 m thick around y = -4, which puts the road surface at y = 0.
        const float quay = s.harbour ? 24.f : 0.f;
        // one slab under roads and quay; its side is the quay wall
        flat(block("asphalt", g, {0, -4.f, quay * 0.5f}, {width, 8.f, depth + quay}, kAsphalt, true));
        if (s.harbour) {
            flat(
                block("quay", g, {0, 0.01f, depth * 0.5f + quay * 0.5f}, {width, 0.02f, quay}, kQuay, false));
        }
        if (!s.decorations) return;
        Transform* marks = group("RoadMarkings", root)->transform();
        for (float x : layout.roadX)
            flat(block("centreLine", marks, {x, 0.015f, 0}, {0.25f, 0.02f, depth - 2}, kLine, false));
        // Lies 1 mm higher than the lines along z, so that the two do not flicker where they cross
        // in the same plane.
        for (float z : layout.roadZ)
            flat(block("centreLine", marks, {0, 0.016f, z}, {width - 2, 0.02f, 0.25f}, kLine, false));
    }

    void buildings() {
        Transform* blocks = group("Blocks", root)->transform();
        std::vector<std::pair<int, int>> cells;
        for (int j = 0; j < s.blocksZ; ++j)
            for (int i = 0; i < s.blocksX; ++i)
                cells.emplace_back(i, j);
        // A copy is shuffled to choose the parks, so `cells` keeps its row order and block (i, j)
        // is always named with j * blocksX + i.
        std::vector<std::pair<int, int>> parks = cells;
        dice.shuffle(parks);
        // Clamped at both ends: a negative count gives no parks, and a count above the number of
        // blocks makes every block a park.
        parks.resize(std::min<std::size_t>(parks.size(), static_cast<std::size_t>(std::max(0, s.parks))));
        const float centreI = (s.blocksX - 1) * 0.5f, centreJ = (s.blocksZ - 1) * 0.5f;
        // At least 1, because a single block has both centres at 0 and the ring below would divide
        // by zero.
        const float maxRing = std::max(1.f, std::max(centreI, centreJ));
        int index = 0;
        for (auto [i, j] : cells) {
            const glm::vec3 c(blockMinX(i) + s.blockSize * 0.5f, 0, blockMinZ(j) + s.blockSize * 0.5f);
            auto* b = group("Block " + std::to_string(index++), blocks)->transform();
            const bool park = std::find(parks.begin(), parks.end(), std::pair{i, j}) != parks.end();
            // The slab is 0.2 thick and centred at 0.1, so its top is at y = 0.2. This is the base
            // height used for buildings, trees, lamps, props and walking points.
            flat(block("pavement", b, c + glm::vec3(0, 0.1f, 0), {s.blockSize, 0.2f, s.blockSize},
                       park ? kPavement * 0.95f : kPavement, true));
            if (s.decorations)
                for (int side = 0; side < 4; ++side) {
                    // Sides 0 and 1 run along x, 2 and 3 along z; the odd one of each pair lies on
                    // the positive side.
                    const bool alongX = side < 2;
                    const float off = (side % 2 ? 1 : -1) * (s.blockSize * 0.5f - 0.15f);
                    flat(block("kerb", b, c + (alongX ? glm::vec3(0, 0.21f, off) : glm::vec3(off, 0.21f, 0)),
                               alongX ? glm::vec3(s.blockSize, 0.03f, 0.3f)
                                      : glm::vec3(0.3f, 0.03f, s.blockSize),
                               kKerb, false));
                }
            if (park) {
                parkBlock(b, c);
                continue;
            }
            // downtown is taller
            const float ring = std::max(std::abs(i - centreI), std::abs(j - centreJ)) / maxRing;
            // The ring is 0 at the centre and at most 1 at the rim. With heights from 10 to 60 the
            // centre gets 60, while the outermost blocks get 10 + 50 * 0.2 = 20.
            const float tall = s.minHeight + (s.maxHeight - s.minHeight) * (1.f - 0.8f * ring);
            // One or two lots each way, so a block carries one, two or four buildings.
            const int lotsX = 1 + dice.below(2), lotsZ = 1 + dice.below(2);
            const float inner = s.blockSize - 2 * s.sidewalkWidth;
            const float lotW = inner / lotsX, lotD = inner / lotsZ;
            for (int lz = 0; lz < lotsZ; ++lz)
                for (int lx = 0; lx < lotsX; ++lx) {
                    // A lone building fills the whole inner area. Otherwise each lot draws its own
                    // gap, half of it on either side of the building, so neighbours stand at least
                    // 1.5 m apart.
                    const float gap = lotsX * lotsZ > 1 ? dice.range(1.5f, 4.f) : 0.f;
                    const glm::vec2 size(lotW - gap, lotD - gap);
                    const glm::vec3 at(c.x - inner * 0.5f + lotW * (lx + 0.5f), 0.2f,
                                       c.z - inner * 0.5f + lotD * (lz + 0.5f));
                    // every block has one tower near its full height; the rest vary below it
                    const bool first = lx == 0 && lz == 0;
                    // With `tall` at 60 the first building gets 51 to 60 and the others 24 to 60.
                    // The outer max lifts results that fall under minHeight, as can happen near
                    // the rim.
                    const float h = std::max(s.minHeight, dice.range(first ? 0.85f : 0.4f, 1.f) * tall);
                    building(b, at, size, h);
                }
        }
    }

    void building(Transform* parent, glm::vec3 base, glm::vec2 size, float h) {
        const glm::vec4 facade = kFacades[dice.below(static_cast<int>(std::size(kFacades)))];
        // The counter is both the number in the name and the running total in the layout. A block
        // is placed by its centre, hence half the height on top of the base.
        auto* go = block("Building " + std::to_string(layout.buildings++), parent,
                         base + glm::vec3(0, h * 0.5f, 0), {size.x, h, size.y}, facade, true);
        layout.max.y = std::max(layout.max.y, base.y + h);
        // Leaving here also skips the draws and the rooftop point below, so the layout depends on
        // this flag as well as on the seed.
        if (!s.decorations) return;
        Transform* t = go->transform();
        // windows: façade pictures repeating over the walls, storey by storey, some of them lit
        const FacadePictures& look = facadePictures(dice.below(4));
        engine::Material& m = go->getComponent<engine::MeshRenderer>()->material();
        m.texture = look.wall;
        m.emissionTexture = look.glow;
        m.emission = glm::vec3(0.55f);
        m.tiling = kBayMetres * kBays;
        m.roughness = 0.7f;
        auto* roof = GameObject::create("roofUnit");
        roof->transform()->setParent(t, false);
        // Local units are fractions of the building: 0.5 is the roof, and 1.2 / h is 1.2 m, half
        // the unit's height of 2.4 m, so it rests on the roof. The braces also fix the order of
        // the two draws.
        roof->transform()->setLocalPosition(
            {dice.range(-0.2f, 0.2f), 0.5f + 1.2f / h, dice.range(-0.2f, 0.2f)});
        // About 5 by 4 m, but never over 0.4 of a side. Half of that plus the largest offset of
        // 0.2 reaches 0.4, short of the wall at 0.5, so the unit cannot hang over the edge.
        roof->transform()->setLocalScale(
            {std::min(0.4f, 5.f / size.x), 2.4f / h, std::min(0.4f, 4.f / size.y)});
        roof->addComponent<engine::MeshRenderer>(PrimitiveMesh::Box, facade * 0.7f);
        // Taken at roof level, and only for buildings over 30 m. The set comes into being with the
        // first such building; pointSet covers the case where there is none.
        if (h > 30) layout.points[std::string(CitySets::rooftopSpawns)].push_back(base + glm::vec3(0, h, 0));
    }

    void parkBlock(Transform* b, glm::vec3 c) {
        flat(block("lawn", b, c + glm::vec3(0, 0.21f, 0),
                   {s.blockSize - 2 * s.sidewalkWidth, 0.02f, s.blockSize - 2 * s.sidewalkWidth}, kGrass,
                   false));
        for (int k = 0; k < 6; ++k) {
            const glm::vec3 at = c + glm::vec3(dice.range(-0.3f, 0.3f) * s.blockSize, 0.2f,
                                               dice.range(-0.3f, 0.3f) * s.blockSize);
            auto* tree = GameObject::create("tree");
            tree->transform()->setParent(b, false);
            tree->transform()->setLocalPosition(at);
            auto* trunk = block("trunk", tree->transform(), {0, 1.5f, 0}, {0.4f, 3.f, 0.4f},
                                {0.4f, 0.3f, 0.2f, 1}, true);
            (void)trunk;
            // The crown has no collider, so of the tree only the trunk blocks the way.
            auto* crown = GameObject::create("crown");
            crown->transform()->setParent(tree->transform(), false);
            crown->transform()->setLocalPosition({0, 4.f, 0});
            crown->transform()->setLocalScale(glm::vec3(dice.range(3.f, 4.5f)));
            crown->addComponent<engine::MeshRenderer>(PrimitiveMesh::Sphere,
                                                      glm::vec4(0.2f, 0.42f, 0.18f, 1));
        }
        layout.points[std::string(CitySets::sidewalkPoints)].push_back(c + glm::vec3(0, 0.2f, 0));
    }

    void harbour() {
        if (!s.harbour) return;
        Transform* h = group("Harbour", root)->transform();
        layout.quayEdgeZ = depth * 0.5f + 24.f;
        const float reach = 220.f;
        auto* water = GameObject::create("Water");
        water->transform()->setParent(h, false);
        water->transform()->setLocalPosition({0, layout.waterLevel, layout.quayEdgeZ + reach * 0.5f});
        // Divided by 10 because the plane is 10 units a side at scale 1, which makes the water as
        // large as the trigger volume below.
        water->transform()->setLocalScale({(width + 200) / 10.f, 1, reach / 10.f});
        water->addComponent<engine::MeshRenderer>(PrimitiveMesh::Plane, kWater);
        flat(water);
        // a volume that tells what fell into the water
        auto* volume = GameObject::create("WaterVolume");
        volume->setTag("Water");
        volume->transform()->setParent(h, false);
        // The box is 8 m high and centred 4 m down, so its top is level with the water surface.
        volume->transform()->setLocalPosition({0, layout.waterLevel - 4.f, layout.quayEdgeZ + reach * 0.5f});
        auto* trigger = volume->addComponent<engine::BoxCollider>();
        trigger->setSize({width + 200, 8.f, reach});
        trigger->setIsTrigger(true);
        // sea bed
        auto* bed = GameObject::create("SeaBed");
        bed->transform()->setParent(h, false);
        // The top of the bed is at y = -11. It has a collider but no renderer: it stops sinking
        // things without being seen.
        bed->transform()->setLocalPosition({0, -12.f, layout.quayEdgeZ + reach * 0.5f});
        bed->addComponent<engine::BoxCollider>()->setSize({width + 200, 2.f, reach});
        // containers and bollards on the quay
        const glm::vec4 colours[] = {
            {0.7f, 0.2f, 0.15f, 1}, {0.15f, 0.35f, 0.6f, 1}, {0.8f, 0.55f, 0.1f, 1}, {0.2f, 0.5f, 0.3f, 1}};
        for (int k = 0; k < 10; ++k) {
            // Ten containers from -0.4 to 0.32 of the width, each shifted by up to 2 m. The yaw of
            // 80 to 100 degrees turns their 6 m side along the quay.
            const float x = -width * 0.4f + k * width * 0.08f + dice.range(-2.f, 2.f);
            block("container", h, {x, 1.3f, depth * 0.5f + 10.f + dice.range(-2.f, 4.f)}, {2.5f, 2.6f, 6.f},
                  colours[dice.below(4)], true, {0, dice.range(-10.f, 10.f) + 90.f, 0});
        }
        for (int k = 0; k < 16; ++k)
            block("bollard", h, {-width * 0.45f + k * width * 0.06f, 0.35f, layout.quayEdgeZ - 0.8f},
                  {0.5f, 0.7f, 0.5f}, {0.15f, 0.15f, 0.15f, 1}, true);
        auto& ships = layout.points[std::string(CitySets::battleshipSpawns)];
        // Six places from -0.35 to 0.35 of the width. k % 3 staggers them 45, 70 and 95 m out from
        // the quay edge.
        for (int k = 0; k < 6; ++k)
            ships.push_back({-width * 0.35f + k * width * 0.14f, layout.waterLevel,
                             layout.quayEdgeZ + 45.f + 25.f * (k % 3)});
        layout.points[std::string(CitySets::reachPoints)].push_back({0, 0, layout.quayEdgeZ - 6.f});
    }

    void ramps() {
        // The choice of road below uses index 1 or higher, so at least two roads are needed.
        if (s.ramps <= 0 || layout.roadZ.size() < 2) return;
        Transform* r = group("Ramps", root)->transform();
        // With three or more roads the outermost two are left out: four roads give index 1 or 2.
        // With exactly two, the fallback of 1 makes the draw 0 and picks the last road.
        for (int k = 0; k < s.ramps; ++k) {
            // on an east-west road, between two crossings, on one lane
            const float z = layout.roadZ[1 + dice.below(static_cast<int>(layout.roadZ.size()) - 2 > 0
                                                            ? static_cast<int>(layout.roadZ.size()) - 2
                                                            : 1)];
            const int i = dice.below(s.blocksX);
            const float x = blockMinX(i) + s.blockSize * dice.range(0.35f, 0.65f);
            // A quarter of the road width is the middle of a lane, and ramps take turns between
            // the two sides of the road.
            const float lane = (k % 2 ? 1 : -1) * s.roadWidth * 0.25f;
            const float len = 10.f, pitchDeg = 12.f;
            // tan(12 degrees) * 10 m gives a rise of about 2.13 m.
            const float rise = std::tan(glm::radians(pitchDeg)) * len;
            // traffic keeps right: the lane on the -z side runs towards +x, so its ramp rises that way
            const float heading = lane < 0 ? 90.f : -90.f;
            // the low edge a little under the road, so wheels roll onto it without a lip
            buildRamp("ramp", r, {x, -0.05f, z + lane}, len, s.roadWidth * 0.4f, rise, {0.55f, 0.5f, 0.2f, 1},
                      heading);
        }
    }

    void props() {
        Transform* p = group("Props", root)->transform();
        // lamp posts along the kerbs
        for (int j = 0; j < s.blocksZ; ++j)
            for (int i = 0; i < s.blocksX; ++i) {
                const float bx = blockMinX(i), bz = blockMinZ(j);
                for (int k = 0; k < 2; ++k) {
                    // Lamps stand at a quarter and three quarters of each side, so a block has
                    // eight, parks included.
                    const float t = (k + 0.5f) / 2.f * s.blockSize;
                    for (glm::vec3 at : {glm::vec3(bx + t, 0.2f, bz + 0.8f),
                                         glm::vec3(bx + t, 0.2f, bz + s.blockSize - 0.8f),
                                         glm::vec3(bx + 0.8f, 0.2f, bz + t),
                                         glm::vec3(bx + s.blockSize - 0.8f, 0.2f, bz + t)})
                        lamp(p, at);
                }
            }
        // loose barrels and boxes on the pavements
        for (int k = 0; k < s.props; ++k) {
            const int i = dice.below(s.blocksX), j = dice.below(s.blocksZ);
            const float side = dice.range(0.1f, 0.9f) * s.blockSize;
            const int edge = dice.below(4);
            // Props stand 2 m in from the block edge, clear of the lamp posts at 0.8 m.
            const float inset = 2.0f;
            glm::vec3 at(blockMinX(i), 0.2f, blockMinZ(j));
            if (edge == 0) at += glm::vec3(side, 0, inset);
            if (edge == 1) at += glm::vec3(side, 0, s.blockSize - inset);
            if (edge == 2) at += glm::vec3(inset, 0, side);
            if (edge == 3) at += glm::vec3(s.blockSize - inset, 0, side);
            const bool barrel = dice.below(2) == 0;
            auto* go = GameObject::create(barrel ? "barrel" : "box");
            go->transform()->setParent(p, false);
            if (barrel) {
                // Half the barrel's 0.9 m plus 1 cm, so it does not start out touching the
                // pavement. The box below gets the same 1 cm of play.
                go->transform()->setLocalPosition(at + glm::vec3(0, 0.46f, 0));
                // The mesh is a child with its own scale, so the parent stays unscaled and the
                // capsule can be given in metres.
                auto* vis = GameObject::create("barrelMesh");
                vis->transform()->setParent(go->transform(), false);
                vis->transform()->setLocalScale({0.6f, 0.45f, 0.6f});
                vis->addComponent<engine::MeshRenderer>(PrimitiveMesh::Cylinder,
                                                        glm::vec4(0.6f, 0.15f, 0.1f, 1));
                auto* c = go->addComponent<engine::CapsuleCollider>();
                c->setRadius(0.3f);
                c->setHeight(0.9f);
            } else {
                go->transform()->setLocalPosition(at + glm::vec3(0, 0.41f, 0));
                go->transform()->setLocalEulerAngles({0, dice.range(0.f, 90.f), 0});
                go->addComponent<engine::MeshRenderer>(PrimitiveMesh::Box, glm::vec4(0.55f, 0.42f, 0.25f, 1));
                go->transform()->setLocalScale(glm::vec3(0.8f));
                go->addComponent<engine::BoxCollider>();
            }
            // Without dynamicProps they keep their colliders but get no Rigidbody, so they stand
            // as fixed obstacles.
            if (s.dynamicProps) go->addComponent<engine::Rigidbody>()->setMass(barrel ? 40.f : 20.f);
        }
    }

    // The collider sits on the unscaled post and is made before the decorations test, so posts
    // block movement and navigation even when nothing of them is drawn.
    void lamp(Transform* parent, glm::vec3 at) {
        auto* post = GameObject::create("lampPost");
        post->transform()->setParent(parent, false);
        post->transform()->setLocalPosition(at);
        auto* c = post->addComponent<engine::BoxCollider>();
        c->setSize({0.25f, 5.f, 0.25f});
        c->setCenter({0, 2.5f, 0});
        c->setNavigationStatic(true);
        if (!s.decorations) return;
        auto* pole = GameObject::create("pole");
        pole->transform()->setParent(post->transform(), false);
        pole->transform()->setLocalPosition({0, 2.5f, 0});
        // The cylinder is two units tall at scale 1, so 2.5 gives the 5 m of the collider.
        pole->transform()->setLocalScale({0.18f, 2.5f, 0.18f});
        pole->addComponent<engine::MeshRenderer>(PrimitiveMesh::Cylinder, glm::vec4(0.25f, 0.27f, 0.3f, 1));
        auto* head = GameObject::create("lamp");
        head->transform()->setParent(post->transform(), false);
        head->transform()->setLocalPosition({0, 5.1f, 0});
        head->transform()->setLocalScale({0.5f, 0.2f, 0.5f});
        auto* r = head->addComponent<engine::MeshRenderer>(PrimitiveMesh::Box, glm::vec4(1, 0.95f, 0.8f, 1));
        // The head only looks bright through its emission; no Light component is added for the
        // lamps.
        r->material().emission = {0.8f, 0.75f, 0.55f};
    }

    // Derives the spawn sets and routes from the road lists, so the roads must be in place.
    // markers() has to run afterwards to turn the results into objects.
    void pointsAndRoutes() {
        auto& pts = layout.points;
        std::vector<glm::vec3> crossings, midRoads;
        for (float x : layout.roadX)
            for (float z : layout.roadZ)
                crossings.push_back({x, 0, z});
        for (std::size_t a = 0; a < layout.roadX.size(); ++a)
            for (int j = 0; j < s.blocksZ; ++j)
                midRoads.push_back({layout.roadX[a], 0, blockMinZ(j) + s.blockSize * 0.5f});
        for (std::size_t b = 0; b < layout.roadZ.size(); ++b)
            for (int i = 0; i < s.blocksX; ++i)
                midRoads.push_back({blockMinX(i) + s.blockSize * 0.5f, 0, layout.roadZ[b]});
        // the player starts on the south avenue, in the middle
        const std::size_t mid = layout.roadX.size() / 2;
        pts[std::string(CitySets::playerSpawns)] = {
            {layout.roadX[mid], 0, layout.roadZ[0]},
            {layout.roadX[mid], 0, layout.roadZ[0] + s.blockSize * 0.5f}};
        std::vector<glm::vec3> level = crossings;
        // Drops crossings within 30 m of the first player spawn, including the one the player
        // stands on. That spawn must therefore be stored before this runs.
        level.erase(std::remove_if(level.begin(), level.end(),
                                   [&](const glm::vec3& p) {
                                       return glm::distance(p, pts[std::string(CitySets::playerSpawns)][0]) <
                                              30;
                                   }),
                    level.end());
        dice.shuffle(level);
        // The min matters: resize with a bare 24 would pad a small city's list with extra points
        // at the origin.
        level.resize(std::min<std::size_t>(level.size(), 24));
        pts[std::string(CitySets::levelSpawns)] = level;
        std::vector<glm::vec3> mission = midRoads;
        dice.shuffle(mission);
        mission.resize(std::min<std::size_t>(mission.size(), 12));
        pts[std::string(CitySets::missionSpawns)] = mission;
        // harbour() and parkBlock() may already have put points into this set and the sidewalk
        // set, so both are added to, while the spawn sets above are replaced whole.
        auto& reach = pts[std::string(CitySets::reachPoints)];
        for (glm::vec3 corner : {glm::vec3(layout.roadX.front(), 0, layout.roadZ.front()),
                                 glm::vec3(layout.roadX.back(), 0, layout.roadZ.front()),
                                 glm::vec3(layout.roadX.front(), 0, layout.roadZ.back()),
                                 glm::vec3(layout.roadX.back(), 0, layout.roadZ.back())})
            reach.push_back(corner);
        // Drawn without removal, so the same spot can turn up more than once.
        for (int k = 0; k < 3; ++k)
            reach.push_back(midRoads[dice.below(static_cast<int>(midRoads.size()))]);
        auto& walk = pts[std::string(CitySets::sidewalkPoints)];
        for (int k = 0; k < 24; ++k) {
            const int i = dice.below(s.blocksX), j = dice.below(s.blocksZ);
            walk.push_back({blockMinX(i) + 1.5f, 0.2f, blockMinZ(j) + dice.range(2.f, s.blockSize - 2.f)});
        }
        // car loops: rectangles along road centre lines, driving on the right-hand lane
        auto& cars = layout.loops[std::string(CitySets::carRoutes)];
        const int nx = static_cast<int>(layout.roadX.size()) - 1,
                  nz = static_cast<int>(layout.roadZ.size()) - 1;
        // Each entry holds road indices: low x, low z, high x, high z. With four blocks each way
        // the outer ring is {0, 0, 4, 4} and the inner one {1, 1, 3, 3}.
        std::vector<glm::ivec4> rects = {{0, 0, nx, nz}};
        if (nx >= 2 && nz >= 2) rects.push_back({1, 1, nx - 1, nz - 1});
        for (int k = 0; k < 4; ++k) {
            // The start leaves room for two blocks: with nx = 4 it is 0 to 2, and the far side is
            // one or two roads on. The min only matters when there is a single block in that
            // direction.
            const int a = dice.below(std::max(1, nx - 1)), b = dice.below(std::max(1, nz - 1));
            rects.push_back({a, b, std::min(nx, a + 1 + dice.below(2)), std::min(nz, b + 1 + dice.below(2))});
        }
        const float lane = s.roadWidth * 0.25f;
        for (auto r : rects)
            cars.push_back(rectangleLoop(layout.roadX[r.x], layout.roadZ[r.y], layout.roadX[r.z],
                                         layout.roadZ[r.w], lane, 0.f));
        // patrol loops round single blocks, on the pavement
        auto& patrols = layout.loops[std::string(CitySets::patrolRoutes)];
        for (int k = 0; k < 8; ++k) {
            const int i = dice.below(s.blocksX), j = dice.below(s.blocksZ);
            const float in = 1.5f;
            // The corners are already moved in by 1.5 m, so the inset passed on is 0; 0.2 is the
            // height of the pavement.
            patrols.push_back(rectangleLoop(blockMinX(i) + in, blockMinZ(j) + in,
                                            blockMinX(i) + s.blockSize - in, blockMinZ(j) + s.blockSize - in,
                                            0.f, 0.2f));
        }
    }

    // Waypoints round a rectangle, clockwise seen from above, moved inwards by `inset` (a negative inset
    // moves them outwards), with points in between the corners. Driving clockwise just inside a ring of
    // road centre lines keeps a car on the right-hand lane.
    std::vector<glm::vec3> rectangleLoop(float ax, float az, float bx, float bz, float inset, float y) const {
        const float lx = ax + inset, lz = az + inset, hx = bx - inset, hz = bz - inset;
        const glm::vec3 corners[] = {{lx, y, lz}, {lx, y, hz}, {hx, y, hz}, {hx, y, lz}};
        std::vector<glm::vec3> out;
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 a = corners[k], b = corners[(k + 1) % 4];
            // Sides are cut into steps of 20 m or a little more: 70 m gives three steps of 23.3 m,
            // and anything under 40 m stays whole. The end of a side is left to the next one, so
            // no corner appears twice and the last point does not repeat the first.
            const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 20.f));
            for (int t = 0; t < steps; ++t)
                out.push_back(glm::mix(a, b, static_cast<float>(t) / steps));
        }
        return out;
    }

    // Mirrors the finished sets as objects, grouped by set name, with list indices in the marker
    // names. Points added to the layout after this call get no marker.
    void markers() {
        Transform* sp = group("SpawnPoints", root)->transform();
        for (const auto& [name, list] : layout.points) {
            Transform* g = group(name, sp)->transform();
            for (std::size_t k = 0; k < list.size(); ++k)
                marker(name + " " + std::to_string(k), g, list[k]);
        }
        Transform* rt = group("Routes", root)->transform();
        for (const auto& [name, loops] : layout.loops) {
            Transform* g = group(name, rt)->transform();
            for (std::size_t k = 0; k < loops.size(); ++k) {
                Transform* route = group("Route " + std::to_string(k), g)->transform();
                for (std::size_t w = 0; w < loops[k].size(); ++w)
                    marker("Waypoint " + std::to_string(w), route, loops[k][w]);
            }
        }
    }
};

} // namespace

GameObject* buildCity(const CitySettings& settings) {
    auto* rootObject = GameObject::create("City");
    auto* city = rootObject->addComponent<City>();
    CityLayout& layout = city->layout_;
    Builder b{settings, layout, Dice(settings.seed), rootObject->transform()};
    // Example with blocks of 40, roads of 10 and two blocks along x: pitch 50, width 110, x0 =
    // -55. Road centres then fall at -50, 0 and 50, and the blocks start at -45 and 5.
    b.pitch = settings.blockSize + settings.roadWidth;
    b.width = settings.blocksX * b.pitch + settings.roadWidth;
    b.depth = settings.blocksZ * b.pitch + settings.roadWidth;
    b.x0 = -b.width * 0.5f;
    b.z0 = -b.depth * 0.5f;
    // Runs to blocksX inclusive, because there is a road on both sides of every block and so one
    // more road than blocks.
    for (int i = 0; i <= settings.blocksX; ++i)
        layout.roadX.push_back(b.x0 + settings.roadWidth * 0.5f + i * b.pitch);
    for (int j = 0; j <= settings.blocksZ; ++j)
        layout.roadZ.push_back(b.z0 + settings.roadWidth * 0.5f + j * b.pitch);
    layout.min = {b.x0, -8.f, b.z0};
    // The top starts at 0 and is raised by building() as each one is placed; the -8 above is the
    // underside of the ground slab.
    layout.max = {-b.x0, 0.f, -b.z0 + (settings.harbour ? 24.f : 0.f)};
    b.ground();
    b.buildings();
    b.ramps();
    b.harbour();
    // This call and the next are not handed the Builder's Dice, so they leave the random sequence
    // of the later steps alone.
    growOuterDistricts(rootObject->transform(), layout, settings);
    buildCityEdges(rootObject->transform(), layout, settings.harbour);
    b.props();
    b.pointsAndRoutes();
    b.markers();
    nameInnerDistricts(rootObject->transform(), layout, settings);
    addSun(rootObject->transform());
    return rootObject;
}

// The sun hangs under the given parent, so the one buildCity adds is part of the city's tree.
GameObject* addSun(Transform* parent) {
    auto* sun = GameObject::create("Sun");
    sun->transform()->setParent(parent, false);
    sun->transform()->setEulerAngles({48, 62, 0});
    auto* light = sun->addComponent<engine::Light>();
    light->setIntensity(1.05f);
    light->setShadows(true);
    return sun;
}

// Writes to the current render settings, which are not part of the city's tree. buildCity does not
// call it, so whoever wants this look has to do so. Shadows reach 110, a little past the start of
// the fog at 80.
void applyCityLighting() {
    auto& r = engine::RenderSettings::current();
    r.ambientLight = {0.42f, 0.44f, 0.5f};
    r.fog = true;
    r.fogColor = {0.68f, 0.74f, 0.82f};
    r.fogStart = 80;
    r.fogEnd = 420;
    r.sky = true;
    r.shadowDistance = 110;
}

// Heading 90 becomes yaw 0, which rises towards +x; -90 becomes -180 and rises towards -x. ramps()
// uses just these two.
GameObject* buildRamp(const std::string& name, Transform* parent, glm::vec3 base, float length, float width,
                      float height, glm::vec4 color, float headingDeg) {
    // the wedge rises along its +x: turned so it rises along the heading
    return wedge(name, parent, base, length, width, height, color, headingDeg - 90.f);
}

} // namespace content::city
