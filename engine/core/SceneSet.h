#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

class GameObject;

/// The scenes of a world: the persistent one and the loaded one with their root objects, the scene
/// builders by name, the build list, and the load asked for during the frame.
class SceneSet {
public:
    /// One scene and its roots in order.
    struct Data {
        int handle = 0;                 ///< never 0
        std::string name;               ///< registered name
        int buildIndex = -1;            ///< place in the build list, -1 if not listed
        std::vector<GameObject*> roots; ///< root objects in order
    };
    /// A load waiting for the end of the frame.
    struct PendingLoad {
        std::string name;                   ///< scene to build
        std::shared_ptr<AsyncOperation> op; ///< progress of a background load, else null
    };

    /// The persistent scene and an empty first scene.
    SceneSet();

    /// A scene by handle, or null once unloaded.
    Data* find(int handle);
    /// A scene by handle, or null once unloaded.
    const Data* find(int handle) const;
    /// The persistent scene.
    Data& persistent() { return scenes_.front(); }
    /// Handle of the persistent scene.
    int persistentHandle() const { return scenes_.front().handle; }
    /// Handle of the scene new objects join.
    int targetHandle() const { return find(target_) ? target_ : active_; }
    /// The active scene.
    Scene active() const;
    /// The persistent scene as a value.
    Scene persistentScene() const;
    /// Roots of a scene (empty once unloaded).
    std::vector<GameObject*> rootsOf(int handle) const;
    /// Every scene: the loaded ones first, the persistent one last (hierarchy order).
    template <class F> void forEach(F&& fn) {
        for (std::size_t i = 1; i < scenes_.size(); ++i)
            fn(scenes_[i]);
        fn(scenes_.front());
    }
    /// Replaces the loaded scenes by a fresh empty one named `name`, which becomes active.
    void startScene(const std::string& name);

    /// Registers a builder under a name.
    void registerBuilder(std::string name, SceneBuilder builder) {
        builders_[std::move(name)] = std::move(builder);
    }
    /// Whether a name is registered.
    bool isRegistered(std::string_view name) const { return builders_.count(std::string(name)) > 0; }
    /// The builder of a registered name.
    SceneBuilder builder(const std::string& name) const;
    /// Sets the build list.
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    /// The build list.
    const std::vector<std::string>& buildList() const { return buildList_; }

    /// Asks for a load at the end of the frame (replacing one asked for before).
    void request(std::string name, std::shared_ptr<AsyncOperation> op) {
        pending_ = std::make_unique<PendingLoad>(PendingLoad{std::move(name), std::move(op)});
    }
    /// The load due now, if any: a background load first makes progress over a few frames and waits
    /// for its activation.
    std::unique_ptr<PendingLoad> takeDueLoad();

private:
    std::vector<Data> scenes_; // the persistent one first
    int active_ = 0;
    int target_ = 0;
    int nextHandle_ = 1;
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<std::string> buildList_;
    std::unique_ptr<PendingLoad> pending_;
};

} // namespace engine
