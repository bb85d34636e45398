/*
 * Passes each static call on to the world that World::get() returns, so scenes, builders, the
 * build list and pending loads live there and not in this class. Loads asked for by build index
 * are first turned into a name by nameAt, then take the same path as loads by name.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// The handle is looked up on each call, so a copied Scene value reports the roots as they are now.
std::vector<GameObject*> Scene::rootObjects() const {
    return World::get().rootsOf(handle);
}

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
    World::get().registerScene(std::move(name), std::move(builder));
}

bool SceneManager::isRegistered(std::string_view name) {
    return World::get().isSceneRegistered(name);
}

void SceneManager::setBuildList(std::vector<std::string> names) {
    World::get().setBuildList(std::move(names));
}

const std::vector<std::string>& SceneManager::buildList() {
    return World::get().buildList();
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(World::get().buildList().size());
}

bool SceneManager::loadScene(std::string_view name) {
    return World::get().requestLoad(name);
}

namespace {
// Points into the world's build list, so the result must be used before setBuildList replaces that
// list. With three names, indices 0 to 2 are accepted; -1 and 3 log an error and give null.
const std::string* nameAt(int index) {
    auto& list = World::get().buildList();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::error("Scene with build index " + std::to_string(index) +
                   " could not be loaded: not in the build list");
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}
} // namespace

bool SceneManager::loadScene(int buildIndex) {
    auto* n = nameAt(buildIndex);
    // A bad index has already been logged, so it gives false without asking the world for a load.
    return n && loadScene(*n);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    return World::get().requestLoadAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    auto* n = nameAt(buildIndex);
    // Callers must check for null, which is what an index outside the build list gives.
    return n ? loadSceneAsync(*n) : nullptr;
}

bool SceneManager::loadSceneNow(std::string_view name) {
    return World::get().loadNow(name);
}

Scene SceneManager::getActiveScene() {
    return World::get().activeScene();
}

Scene SceneManager::persistentScene() {
    return World::get().persistentScene();
}

Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return World::get().activeSceneChanged;
}

Event<Scene>& SceneManager::sceneLoaded() {
    return World::get().sceneLoaded;
}

} // namespace engine
