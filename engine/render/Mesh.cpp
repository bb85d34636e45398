/*
 * Builds the vertex data of the five primitive shapes in code and hands it out as data shared by
 * the whole process. Small helpers append quads, surfaces of revolution and discs to a MeshData;
 * the shape builders combine them, and withBounds fills in the bounding box afterwards. Finished
 * shapes sit in function-local statics that are built on first use and looked up by enum value, so
 * the order of those arrays must follow PrimitiveMesh. The coarse versions come from the same
 * builders with fewer rings and segments.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Triangles wind so that (b - a) x (c - a) points out of the shape.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Returns the index of the new vertex. The normal may have any length but zero, as it is
// normalised here. Texture coordinates are left to the caller, who must push exactly one per
// vertex to keep `uvs` as long as `positions`.
std::uint32_t addVertex(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// A quad from four corners in counter-clockwise order seen from outside; the picture runs from a (bottom
// left) to c (top right).
void addQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Four new vertices per quad, never shared with a neighbour, so that each face of a box keeps
    // its own flat normal and its own full picture.
    auto i0 = addVertex(m, a, n), i1 = addVertex(m, b, n), i2 = addVertex(m, c, n), i3 = addVertex(m, d, n);
    m.uvs.insert(m.uvs.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    addTriangle(m, i0, i1, i2);
    addTriangle(m, i0, i2, i3);
}

MeshData makeBox() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0);
            n[axis] = float(sign);
            // two axes spanning the face, ordered so that u x v = n
            glm::vec3 u(0), v(0);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // On the +x face u is y and v is z, and y x z = +x. On the -x face the swap gives z x
            // y = -x, so the quad still winds outwards.
            if (sign < 0) std::swap(u, v);
            glm::vec3 c = n * h;
            addQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    }
    return m;
}

MeshData makePlane() {
    MeshData m;
    const float h = 5;
    glm::vec3 n(0, 1, 0);
    // seen from above (+y), counter-clockwise: (−x,−z) → (−x,+z) → (+x,+z) → (+x,−z)
    addQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, n);
    return m;
}

// A surface of revolution around y: rings from bottom to top, each ring a (radius, y, normal) profile point.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal; // (outward, up)
};

// Each ring has segments + 1 vertices: the last lies on the first but carries u = 1 instead of 0,
// so the picture does not run backwards across the seam. The default sphere has 17 rings of 25
// vertices, 425 in all.
void addRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const auto& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * float(s) / float(segments);
            glm::vec3 dir(std::cos(a), 0, std::sin(a));
            glm::vec3 n = dir * p.normal.x + glm::vec3(0, p.normal.y, 0);
            // A normal of no length cannot be normalised in addVertex, so it becomes straight up
            // or down.
            if (glm::length(n) < 1e-6f) n = {0, p.normal.y >= 0 ? 1.f : -1.f, 0};
            addVertex(m, dir * p.radius + glm::vec3(0, p.y, 0), n);
            // v goes from 1 at y = -1 to 0 at y = 1 whatever the shape's height; a sphere,
            // reaching from -0.5 to 0.5, uses only the band from 0.75 to 0.25.
            m.uvs.push_back({float(s) / float(segments), 1.f - (p.y + 1.f) * 0.5f});
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a and b are neighbours on the lower ring, c and d lie above them. `base` keeps the
            // indices right when the mesh already holds other vertices.
            std::uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // angle grows from +x towards +z, so outward winding is a, c, b
            addTriangle(m, a, c, b);
            addTriangle(m, b, c, d);
        }
    }
}

// The rim gets vertices of its own, because its normals point along y while those of a cylinder's
// side point outwards; shared vertices would shade the sharp edge as if it were round.
void addDisc(MeshData& m, float y, float radius, bool up, int segments) {
    glm::vec3 n(0, up ? 1 : -1, 0);
    auto centre = addVertex(m, {0, y, 0}, n);
    m.uvs.push_back({0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * float(s) / float(segments);
        addVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n);
        m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // The angle grows from +x towards +z, and z x x = +y, so the disc facing up has to take
        // its rim in reverse.
        if (up)
            addTriangle(m, centre, first + s + 1, first + s);
        else
            addTriangle(m, centre, first + s, first + s + 1);
    }
}

MeshData makeSphere(int rings = 16, int segments = 24) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float phi = -glm::half_pi<float>() + glm::pi<float>() * float(r) / float(rings);
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    addRevolution(m, profile, segments);
    return m;
}

MeshData makeCylinder(int segments = 24) {
    MeshData m;
    addRevolution(m, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, segments);
    addDisc(m, 1, 0.5f, true, segments);
    addDisc(m, -1, 0.5f, false, segments);
    return m;
}

MeshData makeCapsule(int cap = 8, int segments = 24) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= cap; ++r) { // lower hemisphere, centre at y = -0.5
        float phi = -glm::half_pi<float>() + glm::half_pi<float>() * float(r) / float(cap);
        profile.push_back(
            {0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    // Both loops include phi = 0, which gives two rings of full radius at y = -0.5 and y = +0.5.
    // The strip that addRevolution puts between them is the capsule's straight side.
    for (int r = 0; r <= cap; ++r) { // upper hemisphere, centre at y = +0.5
        float phi = glm::half_pi<float>() * float(r) / float(cap);
        profile.push_back(
            {0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    addRevolution(m, profile, segments);
    return m;
}

} // namespace

void MeshData::computeBounds() {
    if (positions.empty()) {
        boundsCenter = boundsExtents = glm::vec3(0);
        return;
    }
    // Starting from a real vertex rather than from zero keeps the origin out of the box of a mesh
    // that lies away from it.
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    boundsCenter = (lo + hi) * 0.5f;
    boundsExtents = (hi - lo) * 0.5f;
}

namespace {
MeshData withBounds(MeshData m) {
    m.computeBounds();
    return m;
}
} // namespace

const MeshData& primitiveMeshData(PrimitiveMesh mesh) {
    static const std::array<MeshData, 5> all = {withBounds(makeBox()), withBounds(makeSphere()),
                                                withBounds(makeCylinder()), withBounds(makeCapsule()),
                                                withBounds(makePlane())};
    return all[static_cast<std::size_t>(mesh)];
}

const MeshHandle& primitiveMesh(PrimitiveMesh mesh) {
    // the data lives as long as the process, so the handles delete nothing
    static const std::array<MeshHandle, 5> all = [] {
        std::array<MeshHandle, 5> a;
        for (std::size_t k = 0; k < a.size(); ++k)
            a[k] = MeshHandle(&primitiveMeshData(static_cast<PrimitiveMesh>(k)), [](const MeshData*) {});
        return a;
    }();
    return all[static_cast<std::size_t>(mesh)];
}

const MeshHandle& coarsePrimitiveMesh(PrimitiveMesh mesh) {
    // Only the round shapes gain from this: a sphere of 6 rings and 10 segments has 120 triangles,
    // against 768 at full detail.
    static const std::array<MeshData, 3> round = {withBounds(makeSphere(6, 10)), withBounds(makeCylinder(10)),
                                                  withBounds(makeCapsule(3, 10))};
    // The handles point into `round`, which therefore has to be a static built before them. Box
    // and plane keep the handles of primitiveMesh, so both functions give the same MeshData for
    // them.
    static const std::array<MeshHandle, 5> all = [] {
        std::array<MeshHandle, 5> a;
        for (std::size_t k = 0; k < a.size(); ++k)
            a[k] = primitiveMesh(static_cast<PrimitiveMesh>(k));
        const auto keep = [](const MeshData*) {};
        a[std::size_t(PrimitiveMesh::Sphere)] = MeshHandle(&round[0], keep);
        a[std::size_t(PrimitiveMesh::Cylinder)] = MeshHandle(&round[1], keep);
        a[std::size_t(PrimitiveMesh::Capsule)] = MeshHandle(&round[2], keep);
        return a;
    }();
    return all[static_cast<std::size_t>(mesh)];
}

// These figures are written by hand and have to be changed together with the builders above.
glm::vec3 primitiveHalfExtents(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Box:
    case PrimitiveMesh::Sphere:
        return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Capsule:
        return {0.5f, 1, 0.5f};
    case PrimitiveMesh::Plane:
        return {5, 0, 5};
    }
    return {0.5f, 0.5f, 0.5f};
}

const char* primitiveMeshName(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Box:
        return "Box";
    case PrimitiveMesh::Sphere:
        return "Sphere";
    case PrimitiveMesh::Cylinder:
        return "Cylinder";
    case PrimitiveMesh::Capsule:
        return "Capsule";
    case PrimitiveMesh::Plane:
        return "Plane";
    }
    return "Box";
}

} // namespace engine
