#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera;

/// A directional light: shines along its object's forward (+z) with a colour and intensity.
/// The renderer uses the first enabled one (like the sun of a city); a light given to a camera
/// (`Camera::setLight`) lights only that camera's view.
class Light : public Behaviour {
public:
    /// Colour of the light.
    const glm::vec3& color() const { return color_; }
    /// Sets the colour.
    void setColor(const glm::vec3& c) { color_ = c; }
    /// Brightness factor.
    float intensity() const { return intensity_; }
    /// Sets the brightness factor.
    void setIntensity(float i) { intensity_ = i; }
    /// Whether the light casts shadows (a shadow map fitted to the main camera's view).
    bool shadows() const { return shadows_; }
    /// Switches shadows on or off.
    void setShadows(bool on) { shadows_ = on; }
    /// How dark a full shadow is: 0 none .. 1 only ambient light remains.
    float shadowStrength() const { return shadowStrength_; }
    /// Sets how dark a full shadow is.
    void setShadowStrength(float s) { shadowStrength_ = s; }
    /// World direction the light travels in (unit length).
    glm::vec3 direction() const;
    /// Whether the light belongs to a camera (`Camera::setLight`) rather than to the scene.
    bool cameraOwned() const { return cameraOwned_; }
    /// The light the renderer uses: the first enabled one in hierarchy order that belongs to no camera,
    /// or null.
    static Light* main();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    glm::vec3 color_{1, 0.96f, 0.9f};
    float intensity_ = 1;
    bool shadows_ = false;
    float shadowStrength_ = 0.85f;
    bool cameraOwned_ = false;
    friend class Camera;
};

/// Scene-wide lighting and fog. Scene-building code sets these; they return to defaults when a world is
/// torn down.
struct RenderSettings {
    glm::vec3 ambientLight{0.35f, 0.37f, 0.42f}; ///< light every surface receives from all sides
    bool fog = false;                            ///< whether distant surfaces fade into the fog colour
    glm::vec3 fogColor{0.6f, 0.65f, 0.72f};      ///< colour of the fog
    float fogStart = 40;                         ///< distance where the fog begins
    float fogEnd = 300;                          ///< distance where the fog hides everything
    bool sky = false;                          ///< cameras that clear to a colour draw a sky gradient instead
    glm::vec3 skyZenith{0.24f, 0.42f, 0.72f};  ///< sky colour straight up
    glm::vec3 skyHorizon{0.72f, 0.80f, 0.88f}; ///< sky colour at the horizon (the fog colour when fog is on)
    glm::vec3 groundColor{0.36f, 0.34f,
                          0.32f}; ///< colour below the horizon and of light bounced up from the ground
    float shadowDistance = 90;    ///< how far from the camera shadows are drawn, metres

    /// The settings in use (class-wide: a fresh world starts from the defaults).
    static RenderSettings& current();
};

} // namespace engine
