#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

ClassWide<std::vector<MeshRenderer*>>& registry() {
    static ClassWide<std::vector<MeshRenderer*>> r;
    return r;
}

// Planes of the view volume from a view-projection matrix (Gribb and Hartmann), normals pointing in.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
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
    for (auto& q : p)
        q /= glm::length(glm::vec3(q));
    return p;
}

bool outside(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, const glm::vec3& e) {
    for (const auto& p : planes) {
        float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
    }
    return false;
}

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
        item.model = parents.world(t->parent()) * localMatrix(*t);
        item.layer = r->gameObject()->layer();
        const glm::vec3 h = primitiveHalfExtents(r->mesh());
        item.centre = glm::vec3(item.model[3]);
        for (int a = 0; a < 3; ++a)
            item.extents += glm::abs(glm::vec3(item.model[a])) * h[a];
        items.push_back(item);
    }
    return items;
}

const std::vector<MeshRenderer*>& activeMeshRenderers() {
    return registry().get();
}

namespace detail {
void registerMeshRenderer(MeshRenderer* r) {
    auto& v = registry().get();
    if (std::find(v.begin(), v.end(), r) == v.end()) v.push_back(r);
}
void unregisterMeshRenderer(MeshRenderer* r) {
    auto& v = registry().get();
    if (auto it = std::find(v.begin(), v.end(), r); it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}
} // namespace detail

CameraPass buildCameraPass(Camera& camera, glm::vec2 screen, const std::vector<RenderItem>& items) {
    CameraPass pass;
    pass.camera = &camera;
    pass.viewport = camera.pixelRect(screen);
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix(camera.aspect(screen));
    const auto planes = frustumPlanes(pass.projection * pass.view);
    const std::uint32_t mask = camera.cullingMask();

    constexpr std::size_t kMeshes = 5;
    std::array<std::vector<InstanceData>, kMeshes> opaque;
    struct Blended {
        float distance;
        PrimitiveMesh mesh;
        InstanceData data;
    };
    std::vector<Blended> blended;

    for (const RenderItem& item : items) {
        const MeshRenderer* r = item.renderer;
        if (item.layer >= 0 && item.layer < 32 && !(mask & (1u << item.layer))) {
            ++pass.culled;
            continue;
        }
        if (outside(planes, item.centre, item.extents)) {
            ++pass.culled;
            continue;
        }
        ++pass.visible;
        const Material& m = r->material();
        InstanceData d{item.model, m.color, glm::vec4(m.emission, m.unlit ? 1.f : 0.f)};
        if (m.color.a < 0.999f) {
            float dist = -(pass.view * glm::vec4(item.centre, 1)).z;
            blended.push_back({dist, r->mesh(), d});
        } else {
            opaque[static_cast<std::size_t>(r->mesh())].push_back(d);
        }
    }
    for (std::size_t k = 0; k < kMeshes; ++k) {
        auto& list = opaque[k];
        for (std::size_t i = 0; i < list.size(); i += kMaxInstancesPerBatch) {
            DrawBatch b;
            b.mesh = static_cast<PrimitiveMesh>(k);
            auto end = std::min(list.size(), i + kMaxInstancesPerBatch);
            b.instances.assign(list.begin() + static_cast<std::ptrdiff_t>(i),
                               list.begin() + static_cast<std::ptrdiff_t>(end));
            pass.batches.push_back(std::move(b));
        }
    }
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
    for (const auto& b : blended) {
        if (pass.batches.empty() || !pass.batches.back().transparent || pass.batches.back().mesh != b.mesh ||
            pass.batches.back().instances.size() >= kMaxInstancesPerBatch) {
            DrawBatch nb;
            nb.mesh = b.mesh;
            nb.transparent = true;
            pass.batches.push_back(std::move(nb));
        }
        pass.batches.back().instances.push_back(b.data);
    }
    return pass;
}

CameraPass buildCameraPass(Camera& camera, glm::vec2 screen) {
    return buildCameraPass(camera, screen, collectRenderItems());
}

} // namespace engine
