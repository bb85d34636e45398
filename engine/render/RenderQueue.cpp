/*
 * Turns the registered mesh renderers and particle systems into draw batches for a camera or a
 * shadow map. World matrices and bounding boxes are worked out once into a list of items, which
 * the camera and shadow builders cull by frustum and layer mask and group by mesh and textures.
 * Opaque batches come first and may be regrouped freely; blended ones follow from far to near and
 * join only their direct neighbour. Particles are batched from a finished pass, whose view matrix
 * and camera mask they need. Items point at live renderers, so these must outlast the building.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

ClassWide<std::vector<MeshRenderer*>>& registry() {
    static ClassWide<std::vector<MeshRenderer*>> r;
    return r;
}

// Planes of the view volume from a view-projection matrix (Gribb and Hartmann), normals pointing in.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // glm stores columns, so `m[column][row]` gathers rows here. A point is inside when -w <= x,
    // y, z <= w in clip space, and each of those six limits is the sum or difference of the last
    // row and another row.
    std::array<glm::vec4, 6> p;
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    p[0] = r3 + r0;
    p[1] = r3 - r0;
    p[2] = r3 + r1;
    p[3] = r3 - r1;
    p[4] = r3 + r2;
    p[5] = r3 - r2;
    // Dividing by the normal's length makes a plane's dot product a distance in world units.
    for (auto& q : p)
        q /= glm::length(glm::vec3(q));
    return p;
}

// Whether the box with centre `c` and half extents `e` lies wholly behind one plane. `r` is the
// box's reach along the plane's normal: with half extents (1, 2, 3) and normal (1, 0, 0) it is 1,
// so a centre 1.5 behind the plane is out and one 0.5 behind is kept. A box near a corner of the
// view can pass all six planes without being visible, which costs a draw but never loses one.
bool outside(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, const glm::vec3& e) {
    for (const auto& p : planes) {
        float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
    }
    return false;
}

// Translation * rotation * scale, built in place: scaling the rotation's columns equals
// multiplying by a scale matrix on the right.
glm::mat4 localMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    const glm::vec3& s = t.localScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t.localPosition(), 1);
    return m;
}

// World matrices of parents, each worked out once however many children share it.
class ParentMatrices {
public:
    // Climbs to the root recursively and stores every ancestor on the way back. Entries are never
    // refreshed, so an instance is good only while no transform moves.
    glm::mat4 world(const Transform* t) {
        if (!t) return glm::mat4(1);
        if (auto it = cache_.find(t); it != cache_.end()) return it->second;
        glm::mat4 m = world(t->parent()) * localMatrix(*t);
        cache_.emplace(t, m);
        return m;
    }

private:
    std::unordered_map<const Transform*, glm::mat4> cache_;
};

} // namespace

std::vector<RenderItem> collectRenderItems() {
    std::vector<RenderItem> items;
    items.reserve(activeMeshRenderers().size());
    ParentMatrices parents;
    for (MeshRenderer* r : activeMeshRenderers()) {
        if (!r->isVisible()) continue;
        const Transform* t = r->transform();
        RenderItem item;
        item.renderer = r;
        // Only the parent's matrix goes through the cache; the renderer's own local matrix is
        // applied here.
        item.model = parents.world(t->parent()) * localMatrix(*t);
        item.layer = r->gameObject()->layer();
        const MeshData& mesh = *r->meshData();
        const glm::vec3 h = mesh.boundsExtents;
        item.centre = glm::vec3(item.model * glm::vec4(mesh.boundsCenter, 1));
        // Adds up the absolute matrix columns times the half extents, which gives the axis-aligned
        // box around the turned one. A cube of half extent 1 turned 45 degrees about y reaches
        // 0.707 + 0.707 = 1.414 along x and z.
        for (int a = 0; a < 3; ++a)
            item.extents += glm::abs(glm::vec3(item.model[a])) * h[a];
        items.push_back(item);
    }
    return items;
}

// This is the live list, not a copy: registering or unregistering a renderer while walking it
// invalidates the walk.
const std::vector<MeshRenderer*>& activeMeshRenderers() {
    return registry().get();
}

namespace detail {
void registerMeshRenderer(MeshRenderer* r) {
    auto& v = registry().get();
    // A renderer registered twice is kept once; otherwise it would be drawn twice and survive its
    // removal.
    if (std::find(v.begin(), v.end(), r) == v.end()) v.push_back(r);
}
void unregisterMeshRenderer(MeshRenderer* r) {
    auto& v = registry().get();
    // The last entry fills the gap, so removal shifts nothing but changes the list's order. An
    // unknown renderer is ignored.
    if (auto it = std::find(v.begin(), v.end(), r); it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}
} // namespace detail

namespace {

// Compares handles, not shapes: a custom mesh that happens to be a box does not count.
bool isPrimitive(const MeshHandle& mesh) {
    for (PrimitiveMesh p : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
                            PrimitiveMesh::Capsule, PrimitiveMesh::Plane})
        if (mesh == primitiveMesh(p) || mesh == coarsePrimitiveMesh(p)) return true;
    return false;
}

// The mesh drawn for a renderer: a round primitive whose bounds' half diagonal is under `coarseBelow` (in
// the same units as `extent`) is drawn with its coarse shape, which nobody can tell from the fine one at
// that size.
const MeshHandle& drawnMesh(const MeshRenderer& r, float extent, float coarseBelow) {
    const MeshHandle& mesh = r.meshData();
    // A renderer whose mesh is not the primitive that `mesh()` names keeps it at any size. An
    // extent equal to the limit still gets the fine shape, which `buildCameraPass` relies on for
    // objects close to the eye.
    if (extent >= coarseBelow || mesh != primitiveMesh(r.mesh())) return mesh;
    return coarsePrimitiveMesh(r.mesh());
}

// What instances must share to be drawn together, compared by address. Colour, emission and
// surface values travel with the instance and so stay out of the key. The pointers own nothing;
// the batch holds the handles.
struct BatchKey {
    const MeshData* mesh;
    const Picture* texture;
    const Picture* emission;
    friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        std::size_t h = std::hash<const void*>()(k.mesh);
        h = h * 31 + std::hash<const void*>()(k.texture);
        return h * 31 + std::hash<const void*>()(k.emission);
    }
};

BatchKey keyOf(const MeshRenderer& r, const MeshHandle& mesh) {
    const Material& m = r.material();
    return {mesh.get(), m.texture.get(), m.emissionTexture.get()};
}

DrawBatch emptyBatch(const MeshRenderer& r, const MeshHandle& mesh, bool transparent) {
    DrawBatch b;
    b.mesh = mesh;
    b.texture = r.material().texture;
    b.emissionTexture = r.material().emissionTexture;
    b.transparent = transparent;
    return b;
}

// Packs the material beside the matrix: the fourth emission value is the unlit flag, and `surface`
// holds metallic, roughness and tiling in that order.
InstanceData instanceOf(const RenderItem& item) {
    const Material& m = item.renderer->material();
    return {item.model, m.color, glm::vec4(m.emission, m.unlit ? 1.f : 0.f),
            glm::vec4(m.metallic, m.roughness, m.tiling, 0)};
}

// Opaque batches in the order their first renderer came, split at the batch limit.
class OpaqueBatches {
public:
    void add(const RenderItem& item, const MeshHandle& mesh, InstanceData d, float coverage = 0) {
        const BatchKey key = keyOf(*item.renderer, mesh);
        // The size before the push is the index the new batch will get, so index and vector must
        // grow together.
        auto [it, fresh] = index_.try_emplace(key, batches_.size());
        if (fresh) batches_.push_back(emptyBatch(*item.renderer, mesh, false));
        batches_[it->second].instances.push_back(d);
        // Coverage is a plain sum over the instances and can pass 1 when they overlap on screen.
        batches_[it->second].coverage += coverage;
    }
    // Call once, after the last `add`: merging empties the batches it takes. Merged meshes are put
    // out ahead of the remaining batches.
    void appendTo(std::vector<DrawBatch>& out) {
        mergeSmall(out);
        for (DrawBatch& b : batches_) {
            if (b.instances.empty()) continue; // merged
            // With a limit of 100, 250 instances would become parts of 100, 100 and 50. Each part
            // carries the coverage of the whole batch.
            for (std::size_t i = 0; i < b.instances.size(); i += kMaxInstancesPerBatch) {
                DrawBatch part;
                part.mesh = b.mesh;
                part.texture = b.texture;
                part.emissionTexture = b.emissionTexture;
                part.coverage = b.coverage;
                auto end = std::min(b.instances.size(), i + kMaxInstancesPerBatch);
                part.instances.assign(b.instances.begin() + static_cast<std::ptrdiff_t>(i),
                                      b.instances.begin() + static_cast<std::ptrdiff_t>(end));
                out.push_back(std::move(part));
            }
        }
    }

private:
    // Textured meshes are kept out because the merged mesh receives no texture coordinates.
    // `front()` needs an instance to be there, which `add` ensures for every batch it opens.
    static bool mergeable(const DrawBatch& b) {
        return b.instances.size() < kMergeBelowInstances && !isPrimitive(b.mesh) &&
               b.mesh->positions.size() <= kMergeMaxVertices && !b.texture && !b.emissionTexture &&
               b.instances.front().surface.z <= 0;
    }

    // Puts the few-instance small meshes together into one mesh for each look, moved into world space.
    void mergeSmall(std::vector<DrawBatch>& out) {
        struct Look {
            glm::vec4 emission, surface;
            bool operator==(const Look&) const = default;
        };
        // Three parallel lists: one index names a look, its growing mesh and the number of
        // instances baked into it.
        std::vector<Look> looks;
        std::vector<std::shared_ptr<MeshData>> meshes;
        std::vector<int> parts;
        for (DrawBatch& b : batches_) {
            if (!mergeable(b)) continue;
            const MeshData& m = *b.mesh;
            for (const InstanceData& d : b.instances) {
                // Colour is not part of the look, since it is baked into the vertices: a red and a
                // blue rock of equal roughness, metallic and emission end up in one draw.
                const Look look{d.emission, glm::vec4(d.surface.x, d.surface.y, 0, 0)};
                auto at = std::find(looks.begin(), looks.end(), look);
                if (at == looks.end()) {
                    looks.push_back(look);
                    meshes.push_back(std::make_shared<MeshData>());
                    parts.push_back(0);
                    // The push may have moved the storage, so the iterator is taken again.
                    at = looks.end() - 1;
                }
                MeshData& into = *meshes[std::size_t(at - looks.begin())];
                // Vertices already in the merged mesh shift the indices of this part: after 24
                // vertices, its index 3 becomes 27.
                const auto first = static_cast<std::uint32_t>(into.positions.size());
                const glm::vec3 c0(d.model[0]), c1(d.model[1]), c2(d.model[2]), c3(d.model[3]);
                // the cofactors turn normals as the inverse transpose does, up to a scale the shader's
                // normalising takes out
                const float side = glm::dot(c0, glm::cross(c1, c2)) < 0 ? -1.f : 1.f; // a mirrored part
                // For a scale of (2, 1, 1) these are (1, 0, 0), (0, 2, 0) and (0, 0, 2): normals
                // lean away from the stretched axis, as they should. The cofactors change sign
                // with a mirrored matrix, and `side` turns them back.
                const glm::vec3 n0 = glm::cross(c1, c2) * side, n1 = glm::cross(c2, c0) * side,
                                n2 = glm::cross(c0, c1) * side;
                const std::size_t count = m.positions.size();
                into.positions.resize(first + count);
                into.normals.resize(first + count);
                // New vertices start with the instance's colour and are then multiplied by the
                // mesh's own, so a mesh without vertex colours simply keeps the instance's.
                into.colors.resize(first + count, d.color);
                glm::vec3* pos = into.positions.data() + first;
                glm::vec3* nor = into.normals.data() + first;
                glm::vec4* col = into.colors.data() + first;
                for (std::size_t v = 0; v < count; ++v) {
                    const glm::vec3& p = m.positions[v];
                    pos[v] = c0 * p.x + c1 * p.y + c2 * p.z + c3;
                    // A vertex without a normal gets one pointing up in the mesh's own space.
                    const glm::vec3 n = v < m.normals.size() ? m.normals[v] : glm::vec3(0, 1, 0);
                    nor[v] = n0 * n.x + n1 * n.y + n2 * n.z;
                    if (v < m.colors.size()) col[v] *= m.colors[v];
                }
                const std::size_t i0 = into.indices.size();
                into.indices.resize(i0 + m.indices.size());
                for (std::size_t i = 0; i < m.indices.size(); ++i)
                    into.indices[i0 + i] = first + m.indices[i];
                if (side < 0) // mirrored: wound the other way round, so it faces out again
                    for (std::size_t i = i0; i + 2 < into.indices.size(); i += 3)
                        std::swap(into.indices[i + 1], into.indices[i + 2]);
                ++parts[std::size_t(at - looks.begin())];
            }
            // An empty batch tells `appendTo` that its instances have been drawn elsewhere.
            b.instances.clear();
        }
        for (std::size_t k = 0; k < looks.size(); ++k) {
            DrawBatch merged;
            merged.mesh = meshes[k];
            merged.merged = true;
            merged.parts = parts[k];
            // The vertices are already in world space and coloured, so the single instance has an
            // identity matrix and white; only the look is left to pass on.
            merged.instances.push_back({glm::mat4(1), glm::vec4(1), looks[k].emission, looks[k].surface});
            out.push_back(std::move(merged));
        }
    }

    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> index_;
    std::vector<DrawBatch> batches_;
};

// A layer outside 0 to 31 has no bit in the mask and is never masked out; the range check also
// keeps the shift valid. Mask 7 shows layers 0 to 2 and hides layer 3.
bool maskedOut(const RenderItem& item, std::uint32_t mask) {
    return item.layer >= 0 && item.layer < 32 && !(mask & (1u << item.layer));
}

} // namespace

CameraPass buildCameraPass(Camera& camera, glm::vec2 screen, const std::vector<RenderItem>& items) {
    CameraPass pass;
    pass.camera = &camera;
    pass.viewport = camera.pixelRect(screen);
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix(camera.aspect(screen));
    const auto planes = frustumPlanes(pass.projection * pass.view);
    const std::uint32_t mask = camera.cullingMask();

    OpaqueBatches opaque;
    // Points into `items`, which must therefore stay unchanged until the pass is built.
    struct Blended {
        float distance;
        const RenderItem* item;
        const MeshHandle* mesh;
        InstanceData data;
    };
    std::vector<Blended> blended;
    // opaque surfaces near to far, so that what is hidden fails the depth test before it is shaded
    struct Solid {
        float distance;
        const RenderItem* item;
        const MeshHandle* mesh;
        float coverage;
    };
    std::vector<Solid> solid;
    solid.reserve(items.size());
    const glm::vec3 eye = camera.transform()->position();
    // how many pixels one metre covers at a distance of one metre (perspective) or anywhere (orthographic)
    const float viewHeight = float(std::max(1, pass.viewport.w));
    const float viewArea = viewHeight * float(std::max(1, pass.viewport.z));
    // A viewport 1080 pixels high with a 90 degree field of view gives 540 / tan(45) = 540 pixels
    // at one metre, and so 54 at ten. An orthographic size of 5 gives 1080 / 10 = 108 at any
    // distance.
    const float pixelsPerMetre =
        camera.orthographic() ? viewHeight / (2.f * std::max(camera.orthographicSize(), 1e-3f))
                              : viewHeight * 0.5f / std::tan(glm::radians(camera.fieldOfView()) * 0.5f);

    for (const RenderItem& item : items) {
        if (maskedOut(item, mask) || outside(planes, item.centre, item.extents)) {
            ++pass.culled;
            continue;
        }
        ++pass.visible;
        // The camera looks along -z in view space, so the sign is turned to make distances ahead
        // positive.
        const float depth = -(pass.view * glm::vec4(item.centre, 1)).z;
        const float radius = glm::length(item.extents);
        // Once the eye is within `radius` of the centre's depth, or past it, the division would
        // blow up or turn negative. The limit itself is used instead, which makes `drawnMesh` keep
        // the fine shape.
        const float pixels = camera.orthographic() ? radius * pixelsPerMetre
                             : depth > radius      ? radius * pixelsPerMetre / depth
                                                   : kCoarseBelowPixels;
        const MeshHandle& mesh = drawnMesh(*item.renderer, pixels, kCoarseBelowPixels);
        if (item.renderer->material().color.a < 0.999f) {
            blended.push_back({depth, &item, &mesh, instanceOf(item)});
        } else {
            // from the eye to the nearest point of the bounds: a street the camera stands on comes first
            const glm::vec3 gap = glm::max(glm::abs(eye - item.centre) - item.extents, glm::vec3(0));
            // Share of the viewport taken by a circle of that pixel radius: 100 pixels in 1920 by
            // 1080 is 31416 / 2073600, about 0.015.
            const float area = glm::pi<float>() * pixels * pixels / viewArea;
            // The squared distance sorts the same way and spares a root.
            solid.push_back({glm::dot(gap, gap), &item, &mesh, std::min(area, 1.f)});
        }
    }
    std::stable_sort(solid.begin(), solid.end(),
                     [](const Solid& a, const Solid& b) { return a.distance < b.distance; });
    // A batch opens at its nearest instance, so batches stay near to far by their first member,
    // and so do the instances inside them.
    for (const Solid& o : solid)
        opaque.add(*o.item, *o.mesh, instanceOf(*o.item), o.coverage);
    opaque.appendTo(pass.batches);
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
    for (const auto& b : blended) {
        const BatchKey key = keyOf(*b.item->renderer, *b.mesh);
        // Blended instances may join only the last batch, as anything earlier would break the far
        // to near order: meshes A, A, B give two batches, but A, B, A give three. The first one
        // never joins an opaque batch.
        bool join = !pass.batches.empty() && pass.batches.back().transparent &&
                    pass.batches.back().instances.size() < kMaxInstancesPerBatch;
        if (join) {
            const DrawBatch& last = pass.batches.back();
            join = key == BatchKey{last.mesh.get(), last.texture.get(), last.emissionTexture.get()};
        }
        if (!join) pass.batches.push_back(emptyBatch(*b.item->renderer, *b.mesh, true));
        pass.batches.back().instances.push_back(b.data);
    }
    return pass;
}

// Casters keep the order of `items` and have no coverage, as no sorting by distance is done. Both
// extents are compared with a box's half diagonal in world units, not pixels.
std::vector<DrawBatch> buildShadowBatches(const glm::mat4& viewProjection,
                                          const std::vector<RenderItem>& items, std::uint32_t layerMask,
                                          float minExtent, float coarseExtent) {
    const auto planes = frustumPlanes(viewProjection);
    OpaqueBatches casters;
    const float minSquared = minExtent * minExtent;
    for (const RenderItem& item : items) {
        const Material& m = item.renderer->material();
        if (!m.castShadows || m.unlit || m.color.a < 0.999f) continue;
        // Squares are compared to spare the root: with a `minExtent` of 0.5, half extents of 0.2
        // each give 0.12, below 0.25, and cast nothing. A `minExtent` of 0 turns the cut off.
        if (minSquared > 0 && glm::dot(item.extents, item.extents) < minSquared) continue;
        if (maskedOut(item, layerMask) || outside(planes, item.centre, item.extents)) continue;
        casters.add(item, drawnMesh(*item.renderer, glm::length(item.extents), coarseExtent),
                    instanceOf(item));
    }
    std::vector<DrawBatch> out;
    casters.appendTo(out);
    return out;
}

std::vector<ParticleBatch> buildParticleBatches(const CameraPass& pass) {
    struct Ordered {
        float distance;
        ParticleBatch batch;
    };
    std::vector<Ordered> ordered;
    // A pass without a camera shows every layer.
    const std::uint32_t mask = pass.camera ? pass.camera->cullingMask() : 0xFFFFFFFFu;
    for (ParticleSystem* ps : activeParticleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->isDestroyed() || ps->particles().empty()) continue;
        const int layer = ps->gameObject()->layer();
        if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
        const ParticleSettings& s = ps->settings();
        const bool local = s.space == ParticleSpace::Local;
        // Particles in local space are moved to world space here, so a batch holds world positions
        // whichever space its system uses.
        const glm::mat4 toWorld = local ? ps->emitterMatrix() : glm::mat4(1);
        Ordered o;
        o.batch.additive = s.blend == ParticleBlend::Additive;
        o.batch.softness = s.softness;
        o.batch.stretch = s.stretch;
        std::vector<std::pair<float, ParticleInstance>> sorted;
        sorted.reserve(ps->particles().size());
        glm::vec3 centre(0);
        for (const Particle& p : ps->particles()) {
            // Age as a fraction of the lifetime: 1 second out of 4 reads the size and colour
            // curves at 0.25.
            const float life = p.age / p.lifetime;
            ParticleInstance in;
            const glm::vec3 world = local ? glm::vec3(toWorld * glm::vec4(p.position, 1)) : p.position;
            // The 0 as fourth component keeps the emitter's position out of a direction.
            const glm::vec3 velocity = local ? glm::vec3(toWorld * glm::vec4(p.velocity, 0)) : p.velocity;
            in.centreSize = glm::vec4(world, ps->sizeAt(life) * p.size);
            in.color = ps->colorAt(life);
            in.velocityRotation = glm::vec4(velocity, p.rotation);
            centre += world;
            sorted.push_back({-(pass.view * glm::vec4(world, 1)).z, in});
        }
        // Far to near within the system, so nearer particles blend over farther ones.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& [d, in] : sorted)
            o.batch.instances.push_back(in);
        // The mean position; the list cannot be empty, as systems without particles were skipped
        // above.
        centre /= float(sorted.size());
        // A system is ordered as a whole by its centre, so particles of two overlapping systems
        // are not interleaved.
        o.distance = -(pass.view * glm::vec4(centre, 1)).z;
        ordered.push_back(std::move(o));
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Ordered& a, const Ordered& b) { return a.distance > b.distance; });
    std::vector<ParticleBatch> out;
    for (auto& o : ordered)
        out.push_back(std::move(o.batch));
    return out;
}

// Collects the items anew on each call; with several cameras, collect once and hand the same list
// to the other overload.
CameraPass buildCameraPass(Camera& camera, glm::vec2 screen) {
    return buildCameraPass(camera, screen, collectRenderItems());
}

} // namespace engine
