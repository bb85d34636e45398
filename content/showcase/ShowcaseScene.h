#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace content::showcase {

/// Name of the showcase scene.
inline constexpr std::string_view kSceneName = "Showcase";
/// Text the label shows before the button is pressed.
inline constexpr std::string_view kLabelStart = "Iron Precinct - engine showcase";
/// Sound file the button plays, below the data folder.
inline constexpr std::string_view kClickSound = "sounds/showcase_click.wav";

/// How the showcase is built.
struct ShowcaseOptions {
    int boxes = 240; ///< number of buildings in the city block
};

/// Builds the showcase into the scene being loaded: a lit city block of ground, roads and buildings of
/// several heights, an orbiting camera, a corner minimap camera, a label ("ShowcaseLabel") and a button
/// ("ShowcaseButton") that changes the label's text and plays a sound.
void buildShowcase(const ShowcaseOptions& options = {});

/// Registers the showcase scene under `kSceneName` in the current world.
void registerShowcase(const ShowcaseOptions& options = {});

/// Moves its object around a centre point, looking at it.
class OrbitCamera : public engine::Behaviour {
public:
    glm::vec3 center{0, 0, 0};  ///< point looked at
    float radius = 60;          ///< horizontal distance from the centre
    float height = 35;          ///< height above the centre
    float degreesPerSecond = 8; ///< orbit speed
    float angle = 30;           ///< current angle around the centre, degrees

protected:
    void start() override { place(); }
    void lateUpdate() override;

private:
    void place();
};

/// Counts the showcase button's presses, updates the label and plays the click. Answers "Reset" (label
/// back to its first text) and "SwitchFrontEnd" with "campaign" or "garage".
class ShowcaseController : public engine::Behaviour {
public:
    /// Presses so far.
    int presses() const { return presses_; }
    /// What the button does.
    void onButton();

protected:
    void awake() override;
    /// Escape (the back key) ends the showcase.
    void update() override;

private:
    int presses_ = 0;
};

} // namespace content::showcase
