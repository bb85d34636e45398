#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Light;
class RenderTexture;

/// What a camera does with its viewport before drawing.
enum class CameraClear {
    SolidColor, ///< fill with the background colour and clear depth
    DepthOnly,  ///< keep what earlier cameras drew, clear depth
    Nothing     ///< keep colour and depth
};

/// A ray in world space.
struct Ray {
    glm::vec3 origin{0};          ///< start point
    glm::vec3 direction{0, 0, 1}; ///< unit direction
    /// The point `distance` along the ray.
    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

/// A view into the world from its object's transform, looking along the transform's forward (+z).
/// Cameras draw in order of `depth`, each into its viewport rectangle (fractions of the screen, origin
/// bottom-left), so a second camera can draw a corner (the minimap) over the main view. A camera with a
/// target texture draws into that texture instead (before any camera draws the screen), where the
/// interface can show it.
class Camera : public Behaviour {
public:
    /// Vertical field of view in degrees (perspective).
    float fieldOfView() const { return fieldOfView_; }
    /// Sets the vertical field of view in degrees.
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    /// Whether the projection is orthographic.
    bool orthographic() const { return orthographic_; }
    /// Switches between orthographic and perspective projection.
    void setOrthographic(bool on) { orthographic_ = on; }
    /// Half of the view's height in world units (orthographic).
    float orthographicSize() const { return orthographicSize_; }
    /// Sets half of the view's height in world units (orthographic).
    void setOrthographicSize(float s) { orthographicSize_ = s; }
    /// Distance of the near clipping plane.
    float nearClipPlane() const { return near_; }
    /// Sets the near clipping plane.
    void setNearClipPlane(float d) { near_ = d; }
    /// Distance of the far clipping plane.
    float farClipPlane() const { return far_; }
    /// Sets the far clipping plane.
    void setFarClipPlane(float d) { far_ = d; }
    /// Viewport rectangle as fractions of the screen: x, y (bottom-left), width, height.
    const glm::vec4& rect() const { return rect_; }
    /// Sets the viewport rectangle.
    void setRect(const glm::vec4& r) { rect_ = r; }
    /// Drawing order: lower depth draws first.
    float depth() const { return depth_; }
    /// Sets the drawing order.
    void setDepth(float d) { depth_ = d; }
    /// What is cleared before drawing.
    CameraClear clearFlags() const { return clear_; }
    /// Sets what is cleared before drawing.
    void setClearFlags(CameraClear c) { clear_ = c; }
    /// Colour the viewport is cleared to.
    const glm::vec4& backgroundColor() const { return background_; }
    /// Sets the clear colour.
    void setBackgroundColor(const glm::vec4& c) { background_ = c; }
    /// Layers drawn: bit n set draws objects on layer n.
    std::uint32_t cullingMask() const { return cullingMask_; }
    /// Sets the layers drawn.
    void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

    /// The texture drawn into instead of the screen, or none.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    /// Sets the texture drawn into; none draws the screen again.
    void setTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
    /// The light of this camera's view; none: the scene's main light (`Light::main`).
    Light* light() const { return light_.get(); }
    /// Gives the camera a light of its own (a display stand's studio light); that light then lights only
    /// the views of the cameras it belongs to, never the scene's main view.
    void setLight(Light* light);
    /// Whether the scene's sky and fog apply to this view (off for a picture of a model on a plain
    /// background).
    bool atmosphere() const { return atmosphere_; }
    /// Switches the sky and fog on or off for this view.
    void setAtmosphere(bool on) { atmosphere_ = on; }
    /// The size this camera draws at: its target texture's, else the screen's `screen` pixels.
    glm::vec2 drawSize(glm::vec2 screen) const;

    /// The viewport in pixels (x, y from bottom-left, width, height) for a screen of `screen` pixels.
    glm::ivec4 pixelRect(glm::vec2 screen) const;
    /// Width over height of the viewport on a screen of `screen` pixels.
    float aspect(glm::vec2 screen) const;
    /// World to view space.
    glm::mat4 viewMatrix() const;
    /// View to clip space for a viewport of the given aspect.
    glm::mat4 projectionMatrix(float aspect) const;
    /// A world point in screen pixels (x, y from bottom-left; z the distance along the view);
    /// none when the point is behind the camera.
    std::optional<glm::vec3> worldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const;
    /// The ray from the camera through a screen point (pixels, bottom-left origin).
    Ray screenPointToRay(glm::vec2 point, glm::vec2 screen) const;

    /// The main camera: the first enabled camera tagged "MainCamera", else the first enabled camera that
    /// draws the screen; null when there is none.
    static Camera* main();
    /// Every enabled camera in drawing order.
    static std::vector<Camera*> allCameras();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float fieldOfView_ = 60;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float near_ = 0.3f;
    float far_ = 1000;
    glm::vec4 rect_{0, 0, 1, 1};
    float depth_ = 0;
    CameraClear clear_ = CameraClear::SolidColor;
    glm::vec4 background_{0.19f, 0.30f, 0.47f, 1};
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    std::shared_ptr<RenderTexture> target_;
    Ref<Light> light_;
    bool atmosphere_ = true;
};

} // namespace engine
