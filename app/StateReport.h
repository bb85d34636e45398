#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
class RecordingAudioBackend;
} // namespace engine

namespace app {

/// Slash-separated path of an object from its root ("ShowcaseCanvas/LabelPanel/ShowcaseLabel").
std::string objectPath(const engine::GameObject* object);

/// The game's state as the `state` command prints it: front end, active scene, time scale, every active panel
/// (an object with a canvas or a message panel) with the texts of its active labels, the preference keys, and
/// the sounds played when the recording audio backend is in use, and the player's form ("robot", "bike",
/// "flying bike", "car") with its position, speed in metres per second and health (null outside play), the
/// live opponents (name, kind, position, health), the running city mission with its progress, countdown and
/// goal (null when none runs), the mission markers, and what the objective arrow points at.
nlohmann::ordered_json stateReport(const std::string& frontEnd, const engine::RecordingAudioBackend* sounds);

} // namespace app
