/*
 * Stores the scenes in a vector whose slot 0 is always the persistent scene, and refers to the
 * active and target scenes by handle, because pointers into the vector do not survive its changes.
 * A load asked for through request waits in pending_ until takeDueLoad hands it over.
 */
#include "engine/core/SceneSet.h"

#include <algorithm>

namespace engine {

SceneSet::SceneSet() {
    Data persistent;
    // Handles count up from 1, so the persistent scene gets 1, the first scene gets 2, and 0 stays
    // free to mean no scene.
    persistent.handle = nextHandle_++;
    persistent.name = "DontDestroyOnLoad";
    scenes_.push_back(std::move(persistent));
    Data first;
    first.handle = nextHandle_++;
    first.name = "Untitled";
    active_ = target_ = first.handle;
    scenes_.push_back(std::move(first));
}

SceneSet::Data* SceneSet::find(int handle) {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

const SceneSet::Data* SceneSet::find(int handle) const {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

Scene SceneSet::active() const {
    auto* s = find(active_);
    if (!s) return {};
    return Scene{s->handle, s->name, s->buildIndex};
}

Scene SceneSet::persistentScene() const {
    const Data& s = scenes_.front();
    return Scene{s.handle, s.name, -1};
}

std::vector<GameObject*> SceneSet::rootsOf(int handle) const {
    auto* s = find(handle);
    return s ? s->roots : std::vector<GameObject*>{};
}

void SceneSet::startScene(const std::string& name) {
    // Keeps only the persistent scene in slot 0. Handles are not reused, so an old Scene value
    // finds nothing afterwards.
    scenes_.resize(1);
    Data s;
    s.handle = nextHandle_++;
    s.name = name;
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    // The first match counts if a name is listed twice: in a list of Menu, Level the name Level
    // gives 1.
    s.buildIndex = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    active_ = target_ = s.handle;
    scenes_.push_back(std::move(s));
}

SceneBuilder SceneSet::builder(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? SceneBuilder{} : it->second;
}

// A load without an operation is due at once. A background load gains 0.3 per call, 0.3, 0.6, then
// 0.9, and is handed over on the fourth call at the earliest, or later while activation is held
// back. Moving pending_ out empties it, so each load is delivered once.
std::unique_ptr<SceneSet::PendingLoad> SceneSet::takeDueLoad() {
    if (!pending_) return nullptr;
    if (auto& op = pending_->op) {
        if (op->progress < 0.9f) {
            op->progress = std::min(0.9f, op->progress + 0.3f);
            return nullptr;
        }
        if (!op->allowSceneActivation) return nullptr;
    }
    return std::move(pending_);
}

} // namespace engine
