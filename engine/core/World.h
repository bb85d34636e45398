#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookLists.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSet.h"

namespace engine {

class Behaviour;

/// A service that the frame loop drives at fixed points (physics, UI events, tweens, rendering...).
/// Each hook has an empty default so a system overrides only what it needs.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Start of the frame: pump outside events (web requests, window, input devices).
    virtual void poll() {}
    /// After input is sampled: dispatch pointer and touch presses.
    virtual void input() {}
    /// Inside each fixed step, after every fixedUpdate: advance the simulation by `dt`.
    virtual void physicsStep(float /*dt*/) {}
    /// After lateUpdate: tweens and other late work.
    virtual void lateFrame() {}
    /// Draw the frame.
    virtual void render() {}
    /// A scene has been built and its objects are awake.
    virtual void sceneLoaded(const Scene&) {}
    /// The world is being torn down; release everything.
    virtual void shutdown() {}
};

/// Settings of a new world.
struct WorldConfig {
    std::uint64_t seed = 1;            ///< seed of the random source
    std::function<double()> realClock; ///< seconds of real time; empty: frames drive real time
};

/// Clock state of a world.
struct TimeState {
    double time = 0;                    ///< scaled seconds at the start of this frame
    double fixedTime = 0;               ///< scaled seconds of the fixed steps run so far
    double unscaledTime = 0;            ///< unscaled seconds at the start of this frame
    double realtimeDriven = 0;          ///< real seconds when no real clock is given
    float deltaTime = 0;                ///< scaled seconds of this frame
    float unscaledDeltaTime = 0;        ///< unscaled seconds of this frame
    float fixedDeltaTime = 0.02f;       ///< seconds of a fixed step
    float timeScale = 1;                ///< game-time factor
    float maximumDeltaTime = 1.f / 3.f; ///< longest scaled frame
    int maxFixedStepsPerFrame = 8;      ///< bound on fixed-step catch-up
    double fixedAccumulator = 0;        ///< scaled time not yet consumed by fixed steps
    std::uint64_t frameCount = 0;       ///< frames begun
    bool inFixedStep = false;           ///< inside fixedUpdate / physics
};

/// One running game: objects in scenes, the frame loop, time, delayed calls, routines and systems.
/// Exactly one world exists at a time; the engine's static facades talk to it.
///
/// The world owns the objects and runs the frame; its parts keep the rest: `HookLists` the behaviours
/// of each per-frame hook, `InvokeScheduler` the delayed calls, `RoutineScheduler` the routines and
/// `SceneSet` the scenes, their roots and the load asked for. Objects, components and transforms tell
/// the world about their changes through private calls.
class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world that exists now, or null.
    static World* current();
    /// The world that exists now; it is a programming error to have none.
    static World& get();

    /// Runs one frame that took `unscaledDt` seconds.
    void frame(double unscaledDt);
    /// Whether a frame is running now.
    bool inFrame() const { return inFrame_; }
    /// The clocks.
    TimeState& time() { return time_; }
    /// Real seconds since start.
    double realtime() const;
    /// The routine scheduler.
    RoutineScheduler& routines() { return routines_; }
    /// The delayed calls.
    InvokeScheduler& invokes() { return invokes_; }

    /// Adds a system; the world owns it.
    template <class T> T* addSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    /// The first system of type T, or null.
    template <class T> T* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // --- objects
    /// Creates an active empty object in the target scene.
    GameObject* createObject(std::string name);
    /// Destroys an object or component at the end of the frame, or after `delay` seconds of scaled time.
    void destroy(Object* object, double delay = 0);
    /// Moves a root object (or the root of a child) to the persistent scene.
    void dontDestroyOnLoad(GameObject* object);
    /// Number of behaviours in a per-frame hook list (0 update, 1 fixedUpdate, 2 lateUpdate).
    std::size_t hookListSize(int k) const { return hooks_.size(HookLists::Kind(k)); }
    /// Number of live objects.
    std::size_t objectCount() const { return store_.size(); }
    /// A number that grows whenever objects are added, removed or moved in the hierarchy.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    /// Where a component stands in hierarchy order: lower comes first (depth first, parents before
    /// children, siblings in order, then the object's components in order).
    std::uint64_t hierarchyOrder(const Component* c) { return orderKey(c); }
    /// Visits every object of every loaded scene and the persistent scene in hierarchy order.
    void forEachObject(const std::function<bool(GameObject*)>& visitor, bool includeInactive = true);
    /// Every component of type T in hierarchy order.
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        forEachObject(
            [&](GameObject* o) {
                if (!includeInactive && !o->activeInHierarchy()) return false;
                if (o->pendingDestroy_) return true;
                for (T* t : o->getComponents<T>())
                    out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    /// The first component of type T in hierarchy order, or null.
    template <class T> T* findObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        forEachObject(
            [&](GameObject* o) {
                if (found) return false;
                if (!includeInactive && !o->activeInHierarchy()) return false;
                if (!o->pendingDestroy_) found = o->getComponent<T>();
                return found == nullptr;
            },
            includeInactive);
        return found;
    }

    /// A construction batch (scene build, prefab copy): the awake and onEnable of everything built while
    /// it is open run when it closes, in hierarchy order. Closing on destruction means a builder that
    /// throws cannot leave it open.
    class Batch {
    public:
        /// Opens a batch.
        explicit Batch(World& world) : world_(world) { world_.beginBatch(); }
        /// Closes it if `close` has not (nothing is awoken twice).
        ~Batch() {
            if (open_) world_.endBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Closes the batch now, awaking what was built.
        void close() {
            open_ = false;
            world_.endBatch();
        }

    private:
        World& world_;
        bool open_ = true;
    };

    // --- scenes
    /// Registers a scene builder.
    void registerScene(std::string name, SceneBuilder builder) {
        scenes_.registerBuilder(std::move(name), std::move(builder));
    }
    /// Whether a name is registered.
    bool isSceneRegistered(std::string_view name) const { return scenes_.isRegistered(name); }
    /// Sets the build list.
    void setBuildList(std::vector<std::string> names) { scenes_.setBuildList(std::move(names)); }
    /// The build list.
    const std::vector<std::string>& buildList() const { return scenes_.buildList(); }
    /// Asks for a load at the end of the frame.
    bool requestLoad(std::string_view name);
    /// Background load.
    std::shared_ptr<AsyncOperation> requestLoadAsync(std::string_view name);
    /// Loads immediately; refused (an error line, false) while a frame runs. False also when the scene's
    /// builder failed (the scene is then as far as it got).
    bool loadNow(std::string_view name);
    /// The active scene.
    Scene activeScene() const { return scenes_.active(); }
    /// The persistent scene.
    Scene persistentScene() const { return scenes_.persistentScene(); }
    /// Roots of a scene by handle.
    std::vector<GameObject*> rootsOf(int sceneHandle) const { return scenes_.rootsOf(sceneHandle); }
    /// Raised with (previous, new) when the active scene changes.
    Event<Scene, Scene> activeSceneChanged;
    /// Raised when a scene has been loaded.
    Event<Scene> sceneLoaded;

    // --- quitting
    /// Sends the application-quit notice to every component (once).
    void quit();
    /// Whether the quit notice has been sent.
    bool hasQuit() const { return quit_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;

    // --- told by objects, components and transforms
    void onActiveChanged(GameObject* object, bool wasActiveInHierarchy);
    void onEnabledChanged(Behaviour* behaviour);
    void onComponentAttached(Component* c);
    void hierarchyChanged() { ++hierarchyVersion_; }
    void addRoot(GameObject* o);
    void removeRoot(GameObject* o);
    void setRootIndex(GameObject* o, int index);
    int rootIndex(const GameObject* o) const;
    void beginBatch();
    void endBatch();

    struct TimedDestroy {
        Object* object;
        std::shared_ptr<LiveToken> token;
        double due;
    };

    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void activateTree(GameObject* root);
    void deactivateTree(GameObject* root);
    void refreshOrder();
    std::uint64_t orderKey(const Component* c);
    template <class Call> void runHooks(HookLists::Kind k, Call call);
    void runStarts();
    void processDestroys();
    void processLoads();
    void destroyObjectNow(GameObject* o);
    void destroyComponentNow(Component* c);
    void releaseComponent(Component* c);
    bool doLoad(const std::string& name);

    TimeState time_;
    WorldConfig config_;
    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    HookLists hooks_;
    HookLists::OrderKey hookOrder_;
    SceneSet scenes_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    /// Calls `fn` for every system by index, so a system added during the loop (a widget made inside a
    /// collision handler adds the UI system) is safe and joins in from its place in the list.
    template <class F> void forEachSystem(F&& fn) {
        for (std::size_t i = 0; i < systems_.size(); ++i)
            fn(*systems_[i]);
    }
    std::vector<std::unique_ptr<GameObject>> store_;
    std::vector<Component*> startQueue_;
    std::vector<TimedDestroy> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::vector<Component*>> batches_;
    std::uint64_t hierarchyVersion_ = 1;
    std::uint64_t orderVersion_ = 0;
    bool quit_ = false;
    bool tearingDown_ = false;
    bool inFrame_ = false;
};

/// Destroys an object or component at the end of the frame (or after `delay` scaled seconds).
void destroy(Object* object, double delay = 0);
/// Keeps a root object across scene loads.
void dontDestroyOnLoad(GameObject* object);
/// The first live component of type T in the loaded scenes (active objects unless asked).
template <class T> T* findObjectOfType(bool includeInactive = false) {
    return World::get().findObjectOfType<T>(includeInactive);
}
/// Every live component of type T in the loaded scenes.
template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    return World::get().findObjectsOfType<T>(includeInactive);
}

} // namespace engine
