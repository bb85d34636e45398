#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

/// A loaded (or the persistent) scene, by handle.
struct Scene {
    int handle = 0;      ///< 0 for no scene
    std::string name;    ///< registered name
    int buildIndex = -1; ///< index in the build list, -1 if not listed
    /// Whether it names a scene.
    bool isValid() const { return handle != 0; }
    /// The scene's root objects in order (empty once unloaded).
    std::vector<GameObject*> rootObjects() const;
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

/// Progress of a background scene load.
struct AsyncOperation {
    float progress = 0.f;             ///< 0..0.9 while loading, 1 when done
    bool isDone = false;              ///< the scene is loaded and active
    bool allowSceneActivation = true; ///< when false the load holds at 0.9
};

/// Builds a scene's objects; registered by name.
using SceneBuilder = std::function<void()>;

/// Scene loading for the current world: registry by name, build list, loads at end of frame.
class SceneManager {
public:
    /// Registers the builder of a scene name (replacing an earlier one).
    static void registerScene(std::string name, SceneBuilder builder);
    /// Whether a scene name is registered.
    static bool isRegistered(std::string_view name);
    /// Sets the build list; a scene's build index is its position here.
    static void setBuildList(std::vector<std::string> names);
    /// The build list.
    static const std::vector<std::string>& buildList();
    /// Number of scenes in the build list.
    static int sceneCountInBuildSettings();
    /// Asks for a scene by name at the end of this frame; an unregistered name is an error and no load.
    static bool loadScene(std::string_view name);
    /// Asks for a scene by build index at the end of this frame.
    static bool loadScene(int buildIndex);
    /// Loads a scene over a few frames; it activates when done.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    /// Background load by build index.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    /// Loads a scene immediately (start-up and tests; not from inside a frame's callbacks).
    static bool loadSceneNow(std::string_view name);
    /// The active scene.
    static Scene getActiveScene();
    /// The scene that holds objects kept across loads.
    static Scene persistentScene();
    /// Raised with (previous, new) when the active scene changes.
    static Event<Scene, Scene>& activeSceneChanged();
    /// Raised when a scene has been loaded and its objects are awake.
    static Event<Scene>& sceneLoaded();
};

} // namespace engine
