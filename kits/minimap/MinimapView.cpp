/*
 * Runs the corner map: waking sets up the top-down camera and the target's marker, starting paints
 * the scene into a textured quad, and each late update moves camera and marker to the target.
 * Camera, marker, picture and dots share one layer, which the camera draws exclusively and the
 * painting skips. Dots reach the view through current(), then use keepInView() for their position
 * and claimLabelPlace() and labelCanvas() for their labels.
 */
#include "kits/minimap/MinimapView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "kits/minimap/MinimapPicture.h"

namespace kits::minimap {

namespace {
MinimapView* currentView = nullptr;
} // namespace

MinimapView* MinimapView::current() {
    return currentView;
}

void MinimapView::onDestroy() {
    // Only the view in use clears the pointer, so destroying an older one does not take the map
    // away from the one woken last.
    if (currentView == this) currentView = nullptr;
}

// Works in the camera's own axes, so the border follows the map when it turns. Without a camera
// the point comes back unchanged and `clamped` is false.
glm::vec3 MinimapView::keepInView(glm::vec3 p, float margin, bool* clamped) const {
    if (clamped) *clamped = false;
    const auto* cam = getComponent<engine::Camera>();
    if (!cam) return p;
    // the area shown, in the map's own right/up axes on the ground
    const float halfUp = std::max(viewRadius - margin, 0.f);
    const float halfRight =
        std::max(viewRadius * cam->aspect(engine::ui::Canvas::screenSize()) - margin, 0.f);
    const glm::vec3 centre = transform()->position();
    glm::vec3 right = transform()->right(), up = transform()->up();
    right.y = up.y = 0;
    // Looking straight down, both axes lie flat. If the camera is level, its up axis has no ground
    // direction, and the point is returned as it is.
    if (glm::length(right) < 1e-4f || glm::length(up) < 1e-4f) return p;
    right = glm::normalize(right);
    up = glm::normalize(up);
    const glm::vec3 d(p.x - centre.x, 0, p.z - centre.z);
    const float x = glm::dot(d, right), y = glm::dot(d, up);
    // scaled back along the line to the centre until it touches the border
    const float over =
        std::max(halfRight > 0 ? std::abs(x) / halfRight : 0.f, halfUp > 0 ? std::abs(y) / halfUp : 0.f);
    if (over <= 1.f) return p;
    if (clamped) *clamped = true;
    const glm::vec3 onBorder = right * (x / over) + up * (y / over);
    return glm::vec3(centre.x + onBorder.x, p.y, centre.z + onBorder.z);
}

void MinimapView::awake() {
    currentView = this;
    auto* cam = getComponent<engine::Camera>();
    if (!cam) cam = gameObject()->addComponent<engine::Camera>();
    cam->setOrthographic(true);
    cam->setOrthographicSize(viewRadius);
    cam->setRect(viewport);
    cam->setDepth(10);
    cam->setClearFlags(engine::CameraClear::SolidColor);
    cam->setBackgroundColor({0.1f, 0.12f, 0.16f, 1});
    // a map: no sky where the ground ends, and no haze over places far below the camera
    cam->setAtmosphere(false);
    cam->setNearClipPlane(1.f);
    // The camera hangs `height` above the target, so this reaches 200 m below the target's level.
    cam->setFarClipPlane(height + 200.f);
    // the picture and the markers only: the world below is in the picture
    cam->setCullingMask(1u << kMarkerLayer);

    // an arrow-like marker: a flat body with a nose, above the rooftops so nothing hides it
    auto* m = engine::GameObject::create("MinimapMarker");
    m->setLayer(kMarkerLayer);
    auto* body = engine::GameObject::create("body");
    body->setLayer(kMarkerLayer);
    body->transform()->setParent(m->transform(), false);
    body->transform()->setLocalScale({5.f, 0.5f, 5.f});
    auto* mr = body->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere,
                                                        glm::vec4(1.f, 0.85f, 0.1f, 1));
    mr->material().unlit = true;
    auto* nose = engine::GameObject::create("nose");
    nose->setLayer(kMarkerLayer);
    nose->transform()->setParent(m->transform(), false);
    nose->transform()->setLocalPosition({0, 0, 4.f});
    nose->transform()->setLocalScale({2.f, 0.5f, 4.f});
    auto* nr =
        nose->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, glm::vec4(1.f, 0.3f, 0.1f, 1));
    nr->material().unlit = true;
    marker_ = m;
}

void MinimapView::start() {
    paintPicture();
}

void MinimapView::paintPicture() {
    glm::vec2 lo, hi;
    // With nothing to show, an earlier picture and its object are left in place.
    if (!MinimapPicture::sceneArea(pictureMaxSpan, kMarkerLayer, lo, hi)) return;
    // a margin wider than half the map's view, so its frame is filled right up to the area's edge
    const float margin = viewRadius * 2.5f;
    lo -= glm::vec2(margin);
    hi += glm::vec2(margin);
    const float side = std::max(hi.x - lo.x, hi.y - lo.y);
    // Pixels get coarser only when the longer side would exceed the limit: with the defaults 950 m
    // keeps 0.5 m per pixel, while 4096 m needs 2.
    const float mpp =
        std::max(pictureMetresPerPixel, side / static_cast<float>(std::max(pictureMaxPixels, 1)));
    const auto* cam = getComponent<engine::Camera>();
    const glm::vec4 background = cam ? cam->backgroundColor() : glm::vec4(0.1f, 0.12f, 0.16f, 1);
    picture_ = MinimapPicture::paint(lo, hi, mpp, kMarkerLayer, background);
    // the picture's real extent (whole pixels)
    hi = lo + glm::vec2(static_cast<float>(picture_->width), static_cast<float>(picture_->height)) * mpp;
    auto mesh = std::make_shared<engine::MeshData>();
    // Corners run lowest x and z, then highest z, then highest x, which makes both triangles face
    // up towards the camera.
    mesh->positions = {{lo.x, 0, lo.y}, {lo.x, 0, hi.y}, {hi.x, 0, hi.y}, {hi.x, 0, lo.y}};
    mesh->normals.assign(4, glm::vec3(0, 1, 0));
    // top row of the picture at the highest z, first column at the lowest x
    mesh->uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->computeBounds();
    // The old quad can still exist while the new picture is painted, because its layer is skipped
    // there.
    if (auto* old = pictureObject_.get()) engine::destroy(old);
    auto* go = engine::GameObject::create("MinimapPicture");
    go->setLayer(kMarkerLayer);
    go->transform()->setPosition({0, pictureHeight, 0});
    engine::Material look;
    look.unlit = true;
    look.castShadows = false;
    look.texture = picture_;
    go->addComponent<engine::MeshRenderer>(engine::MeshHandle(mesh), look);
    pictureObject_ = go;
}

// The first caller in a frame wins, so which label survives depends on the order of the calls. The
// list is emptied on the first claim of a new frame.
bool MinimapView::claimLabelPlace(glm::vec2 centre, glm::vec2 size) {
    if (labelFrame_ != engine::Time::frameCount()) {
        labelFrame_ = engine::Time::frameCount();
        labelsThisFrame_.clear();
    }
    // Each entry holds the centre in x, y and the size in z, w. Two 64 by 18 labels clash when
    // their centres are under 64 pixels apart sideways and under 18 vertically; touching edges are
    // allowed.
    for (const glm::vec4& l : labelsThisFrame_)
        if (std::abs(l.x - centre.x) < (l.z + size.x) * 0.5f &&
            std::abs(l.y - centre.y) < (l.w + size.y) * 0.5f)
            return false;
    labelsThisFrame_.push_back({centre, size});
    return true;
}

engine::GameObject* MinimapView::labelCanvas() {
    if (auto* c = labelCanvas_.get()) return c;
    auto* go = engine::GameObject::create("MinimapLabels");
    auto* canvas = go->addComponent<engine::ui::Canvas>();
    canvas->setSortingOrder(5); // over the map, under the game's panels
    labelCanvas_ = go;
    return go;
}

void MinimapView::setTargetObject(engine::GameObject* object) {
    target_ = object;
    // Moves the map to the new target at once. With null the update returns early, and the map and
    // marker stay where they are.
    lateUpdate();
}

void MinimapView::lateUpdate() {
    engine::GameObject* t = target_.get();
    if (!t) return;
    const glm::vec3 p = t->transform()->position();
    const glm::vec3 f = t->transform()->forward();
    const float yaw = std::atan2(f.x, f.z);
    const glm::quat heading = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    const glm::quat down = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    // The right-hand rotation applies first: the camera is tipped to look down, then turned about
    // the vertical, which puts the target's forward direction at the top of the map.
    transform()->setPositionAndRotation(p + glm::vec3(0, height, 0),
                                        (rotateWithTarget ? heading : glm::quat(1, 0, 0, 0)) * down);
    if (auto* m = marker_.get()) {
        // The marker takes the heading even when the map itself stays north up. Counting negative
        // heights as 0 keeps it at 80 or more, above the picture's default 60.
        m->transform()->setPositionAndRotation(glm::vec3(p.x, std::max(p.y, 0.f) + 80.f, p.z), heading);
    }
}

} // namespace kits::minimap
