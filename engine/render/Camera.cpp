/*
 * Turns a camera's settings and transform into pixel viewports, matrices and conversions between
 * world and screen points, and keeps the registry from which the main camera and the drawing order
 * are answered. Both conversions build on the same viewport, aspect and matrices, so a change to
 * one of those moves picking and projection together. Cameras enter and leave the registry as they
 * are enabled and disabled.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/EnabledRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"

namespace engine {

glm::ivec4 Camera::pixelRect(glm::vec2 screen) const {
    // Clamps each fraction first, then cuts the far edges at the screen's border: a rect of (0.75,
    // 0.75, 0.5, 0.5) on 800x600 gives x 600, y 450, width 200, height 150.
    glm::vec4 r = glm::clamp(rect_, glm::vec4(0), glm::vec4(1));
    float x0 = r.x * screen.x, y0 = r.y * screen.y;
    float x1 = std::min(1.f, r.x + r.z) * screen.x, y1 = std::min(1.f, r.y + r.w) * screen.y;
    return {int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1 - x0)), int(std::lround(y1 - y0))};
}

void Camera::setLight(Light* light) {
    light_ = light;
    if (light) light->cameraOwned_ = true;
}

// The other methods use the size they are passed and do not look at the target texture, so pass
// them this result for a camera that has one.
glm::vec2 Camera::drawSize(glm::vec2 screen) const {
    return target_ ? glm::vec2(target_->size()) : screen;
}

float Camera::aspect(glm::vec2 screen) const {
    glm::ivec4 p = pixelRect(screen);
    // A viewport of zero height answers 1, which avoids a division by zero.
    return p.w > 0 ? float(p.z) / float(p.w) : 1.f;
}

glm::mat4 Camera::viewMatrix() const {
    // The world looks along +z from a camera; GL looks along -z.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * transform()->worldToLocalMatrix();
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    if (orthographic_) {
        float h = orthographicSize_, w = h * aspect;
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

std::optional<glm::vec3> Camera::worldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
    glm::vec4 view = viewMatrix() * glm::vec4(world, 1);
    // The view matrix flips z, so points ahead have a negative view z and a positive distance.
    float distance = -view.z;
    if (!orthographic_ && distance <= 0) return std::nullopt;
    glm::vec4 clip = projectionMatrix(aspect(screen)) * view;
    if (clip.w == 0) return std::nullopt;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    glm::ivec4 p = pixelRect(screen);
    return glm::vec3(float(p.x) + (ndc.x * 0.5f + 0.5f) * float(p.z),
                     float(p.y) + (ndc.y * 0.5f + 0.5f) * float(p.w), distance);
}

Ray Camera::screenPointToRay(glm::vec2 point, glm::vec2 screen) const {
    glm::ivec4 p = pixelRect(screen);
    // Maps pixels to -1..1 within the viewport: x 600 in one 800 wide starting at 0 gives 0.5. An
    // empty viewport uses its centre.
    float nx = p.z > 0 ? (point.x - float(p.x)) / float(p.z) * 2 - 1 : 0;
    float ny = p.w > 0 ? (point.y - float(p.y)) / float(p.w) * 2 - 1 : 0;
    glm::mat4 inv = glm::inverse(projectionMatrix(aspect(screen)) * viewMatrix());
    // Unprojects the point at two depths; the ray starts at the nearer one, not at the camera's
    // position.
    glm::vec4 a = inv * glm::vec4(nx, ny, -1, 1), b = inv * glm::vec4(nx, ny, 1, 1);
    glm::vec3 near = glm::vec3(a) / a.w, far = glm::vec3(b) / b.w;
    return {near, glm::normalize(far - near)};
}

namespace {
// the cameras that are enabled and active, kept as they change: the main camera is asked for every frame
EnabledRegistry<Camera>& cameras() {
    static ClassWide<EnabledRegistry<Camera>> registry;
    return registry.get();
}
} // namespace

void Camera::onEnable() {
    cameras().add(this);
}

void Camera::onDisable() {
    cameras().remove(this);
}

std::vector<Camera*> Camera::allCameras() {
    if (!World::current()) return {};
    std::vector<Camera*> out = cameras().all();
    // Stable, so cameras of equal depth keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return out;
}

Camera* Camera::main() {
    if (!World::current()) return nullptr;
    Camera* first = nullptr;
    Camera* tagged = cameras().findFirst([&](Camera* c) {
        // Notes the fallback during the same search; a tagged camera wins even if it draws into a
        // texture.
        if (!first && !c->targetTexture()) first = c;
        return c->gameObject()->compareTag("MainCamera");
    });
    return tagged ? tagged : first;
}

} // namespace engine
