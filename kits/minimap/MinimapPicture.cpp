/*
 * Paints a flat map of the scene on the processor. Both public functions start from footprints(),
 * which filters the renderers, reduces each to a parallelogram on the ground and sorts them by
 * height. sceneArea() merges their extents so that a caller can choose the bounds, and paint()
 * fills them into the pixels in order, later ones over earlier ones. Nothing is kept between
 * calls, so each call reads the scene as it stands.
 */
#include "kits/minimap/MinimapPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace kits::minimap {

namespace {

// One renderer seen from above: a parallelogram `origin + s * a + t * b` (s, t in 0..1), its colour and top.
struct Footprint {
    // In these 2D vectors y holds the world's z.
    glm::vec2 origin, a, b;
    glm::vec3 colour;
    float top;
    // With slanted edges any of the four corners can be the extreme one, so all are compared.
    glm::vec2 lo() const {
        return glm::min(glm::min(origin, origin + a), glm::min(origin + b, origin + a + b));
    }
    glm::vec2 hi() const {
        return glm::max(glm::max(origin, origin + a), glm::max(origin + b, origin + a + b));
    }
};

// Searches the object and all its ancestors, so a wheel or rider parented under a rigid body is
// left out too.
bool onABody(const engine::GameObject* o) {
    for (const engine::Transform* t = o->transform(); t; t = t->parent())
        if (t->gameObject()->getComponent<engine::Rigidbody>()) return true;
    return false;
}

std::vector<Footprint> footprints(int skipLayer) {
    std::vector<Footprint> out;
    for (const engine::MeshRenderer* r : engine::findObjectsOfType<engine::MeshRenderer>()) {
        const engine::GameObject* o = r->gameObject();
        if (!r->isVisible() || o->layer() == skipLayer || r->color().a < 0.5f || onABody(o)) continue;
        const engine::MeshData& mesh = *r->meshData();
        const glm::mat4 m = o->transform()->localToWorldMatrix();
        const glm::vec3 c = mesh.boundsCenter, e = mesh.boundsExtents;
        // Maps a corner of the top face of the mesh's local bounds into the world and drops the
        // height. Three corners are enough, since an affine transform keeps the face a
        // parallelogram.
        const auto at = [&](float sx, float sz) {
            const glm::vec4 p = m * glm::vec4(c.x + sx * e.x, c.y + e.y, c.z + sz * e.z, 1.f);
            return glm::vec2(p.x, p.z);
        };
        Footprint f;
        f.origin = at(-1, -1);
        f.a = at(1, -1) - f.origin;
        f.b = at(-1, 1) - f.origin;
        const float area = std::abs(f.a.x * f.b.y - f.a.y * f.b.x);
        // Besides dropping slivers, this keeps the determinant that paint() divides by away from
        // zero.
        if (area < 0.05f) continue; // seen edge on
        f.colour = glm::vec3(r->color());
        f.top = r->bounds().max().y;
        out.push_back(f);
    }
    // Lowest tops first, so that higher ones overwrite them. The stable sort leaves equal tops in
    // the order they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const Footprint& x, const Footprint& y) { return x.top < y.top; });
    return out;
}

} // namespace

bool MinimapPicture::sceneArea(float maxSpan, int skipLayer, glm::vec2& min, glm::vec2& max) {
    bool any = false;
    for (const Footprint& f : footprints(skipLayer)) {
        const glm::vec2 lo = f.lo(), hi = f.hi();
        // Only the area ignores such wide footprints; paint() still draws them, cut off at the
        // picture's edge.
        if (hi.x - lo.x > maxSpan || hi.y - lo.y > maxSpan) continue;
        // The first footprint replaces whatever the caller passed in. If none qualifies, both
        // outputs stay untouched.
        min = any ? glm::min(min, lo) : lo;
        max = any ? glm::max(max, hi) : hi;
        any = true;
    }
    return any;
}

std::shared_ptr<engine::Picture> MinimapPicture::paint(glm::vec2 min, glm::vec2 max, float metresPerPixel,
                                                       int skipLayer, glm::vec4 background) {
    auto picture = std::make_shared<engine::Picture>();
    const float mpp = std::max(metresPerPixel, 1e-3f);
    picture->width = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / mpp)));
    picture->height = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / mpp)));
    const int w = picture->width, h = picture->height;
    picture->pixels.resize(static_cast<std::size_t>(w) * h * 4);
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
    };
    const std::uint8_t bg[4] = {byte(background.r), byte(background.g), byte(background.b), 255};
    for (std::size_t i = 0; i < picture->pixels.size(); i += 4)
        std::copy(bg, bg + 4, picture->pixels.begin() + static_cast<std::ptrdiff_t>(i));
    for (const Footprint& f : footprints(skipLayer)) {
        const float det = f.a.x * f.b.y - f.a.y * f.b.x;
        // higher tops a little brighter, so buildings stand out from the streets
        const glm::vec3 c = f.colour * (0.85f + 0.25f * std::clamp(f.top / 40.f, 0.f, 1.f));
        const std::uint8_t px[4] = {byte(c.r), byte(c.g), byte(c.b), 255};
        const glm::vec2 lo = f.lo(), hi = f.hi();
        // Pixel bounds of the footprint, cut to the picture. One lying wholly outside ends up with
        // its start past its end, so the loops do nothing. Rows count down from the highest z,
        // hence hi.y gives the first row.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - min.x) / mpp)));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil((hi.x - min.x) / mpp)));
        const int y0 = std::max(0, static_cast<int>(std::floor((max.y - hi.y) / mpp)));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil((max.y - lo.y) / mpp)));
        for (int y = y0; y <= y1; ++y) {
            const float z = max.y - (static_cast<float>(y) + 0.5f) * mpp;
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 d = glm::vec2(min.x + (static_cast<float>(x) + 0.5f) * mpp, z) - f.origin;
                // Solves d = s * a + t * b by Cramer's rule. For a = (4, 0), b = (0, 2) and d =
                // (1, 1) the determinant is 8, so s = 0.25 and t = 0.5: inside.
                const float s = (d.x * f.b.y - d.y * f.b.x) / det, t = (f.a.x * d.y - f.a.y * d.x) / det;
                if (s < 0 || s > 1 || t < 0 || t > 1) continue;
                std::copy(px, px + 4, picture->pixels.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 4);
            }
        }
    }
    return picture;
}

} // namespace kits::minimap
