#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-7;
constexpr int kUpdate = 0, kFixed = 1, kLate = 2;
} // namespace

World::World(WorldConfig config) : config_(std::move(config)) {
    if (g_current) {
        Log::error("A world already exists; the new one replaces it as the current world");
    }
    g_current = this;
    ClassWideEpoch::advance();
    Random::initState(config_.seed);
    SceneData persistent;
    persistent.handle = nextSceneHandle_++;
    persistent.name = "DontDestroyOnLoad";
    persistentHandle_ = persistent.handle;
    scenes_.push_back(std::move(persistent));
    SceneData first;
    first.handle = nextSceneHandle_++;
    first.name = "Untitled";
    activeHandle_ = targetHandle_ = first.handle;
    scenes_.push_back(std::move(first));
}

World::~World() {
    tearingDown_ = true;
    quit();
    // destroy every object, scene by scene, the persistent ones last
    for (int pass = 0; pass < 4 && !store_.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (std::size_t i = 1; i < scenes_.size(); ++i)
            for (auto* r : scenes_[i].roots) roots.emplace_back(r);
        for (auto* r : scenes_[0].roots) roots.emplace_back(r);
        for (auto& r : roots)
            if (r) destroyObjectNow(r.get());
    }
    routines_.clear();
    invokes_.clear();
    forEachSystem([](WorldSystem& s) { s.shutdown(); });
    systems_.clear();
    store_.clear();
    if (g_current == this) g_current = nullptr;
    ClassWideEpoch::advance();
}

World* World::current() { return g_current; }

World& World::get() {
    if (!g_current) {
        Log::error("No world exists; the engine was used before one was created");
        std::abort();
    }
    return *g_current;
}

double World::realtime() const {
    if (config_.realClock) return config_.realClock();
    return time_.realtimeDriven;
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* o = owned.get();
    o->name_ = std::move(name);
    o->storeIndex_ = store_.size();
    o->sceneHandle_ = sceneByHandle(targetHandle_) ? targetHandle_ : activeHandle_;
    store_.push_back(std::move(owned));
    auto t = std::unique_ptr<Transform>(new Transform());
    t->owner_ = o;
    t->index_ = 0;
    t->awoken_ = true;
    o->transform_ = t.get();
    o->components_.push_back(std::move(t));
    if (auto* s = sceneByHandle(o->sceneHandle_)) s->roots.push_back(o);
    hierarchyChanged();
    return o;
}

void World::onComponentAttached(Component* c) {
    if (!batches_.empty()) {
        c->deferred_ = true;
        batches_.back().push_back(c);
        return;
    }
    if (c->owner_->activeInHierarchy()) enableComponent(c);
}

void World::beginBatch() { batches_.emplace_back(); }

void World::endBatch() {
    if (batches_.empty()) return;
    std::vector<Component*> list = std::move(batches_.back());
    batches_.pop_back();
    std::vector<std::pair<Component*, std::shared_ptr<LiveToken>>> items;
    for (Component* c : list) items.emplace_back(c, c->liveToken());
    refreshOrder();
    std::stable_sort(items.begin(), items.end(),
                     [this](const auto& a, const auto& b) { return orderKey(a.first) < orderKey(b.first); });
    for (auto& [c, tok] : items) c->deferred_ = false;
    for (auto& [c, tok] : items) {
        if (!tok->alive || c->destroyed_) continue;
        if (!batches_.empty()) { // still inside an outer batch: it will awake this one
            c->deferred_ = true;
            batches_.back().push_back(c);
            continue;
        }
        if (c->owner_->activeInHierarchy()) enableComponent(c);
    }
}

void World::enableComponent(Component* c) {
    if (c->deferred_ || c->destroyed_) return;
    GameObject* o = c->owner_;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
        if (c->destroyed_ || !o->activeInHierarchy()) return;
    }
    if (!c->isEnabledFlag()) return;
    c->onEnable();
    if (c->destroyed_ || !o->activeInHierarchy() || !c->isEnabledFlag()) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) addHooks(b);
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void World::disableComponent(Component* c) {
    if (!c->awoken_ || c->deferred_) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) removeHooks(b);
    if (c->isEnabledFlag()) c->onDisable();
}

void World::activateTree(GameObject* root) {
    std::vector<Ref<GameObject>> objs;
    root->visit(
        [&](GameObject* o) {
            objs.emplace_back(o);
            return true;
        },
        false);
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!o->activeInHierarchy()) break;
            enableComponent(c);
        }
    }
}

void World::deactivateTree(GameObject* root) {
    std::vector<Ref<GameObject>> objs;
    // the subtree below an object that was active in the hierarchy, skipping inactive branches
    std::function<void(GameObject*, bool)> collect = [&](GameObject* o, bool isRoot) {
        if (!isRoot && !o->activeSelf_) return;
        objs.emplace_back(o);
        for (Transform* t : o->transform_->children_) collect(t->gameObject(), false);
    };
    collect(root, true);
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            disableComponent(c);
            routines_.stopAll(c);
        }
    }
}

void World::onActiveChanged(GameObject* o, bool wasActive) {
    bool now = o->activeInHierarchy();
    if (wasActive == now) return;
    if (now)
        activateTree(o);
    else
        deactivateTree(o);
}

void World::onEnabledChanged(Behaviour* b) {
    if (b->deferred_ || b->destroyed_ || !b->owner_->activeInHierarchy()) return;
    if (b->enabled_) {
        enableComponent(b);
    } else {
        if (!b->awoken_) return;
        removeHooks(b);
        b->onDisable();
    }
}

void World::destroy(Object* object, double delay) {
    if (!object || !object->isAlive()) return;
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        if (o->destroyed_) return;
        if (delay <= 0) o->pendingDestroy_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroyed_) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::error("A transform cannot be destroyed on its own; destroy its object instead");
            return;
        }
        if (delay <= 0) c->pendingDestroy_ = true;
    }
    if (delay > 0)
        timedDestroys_.push_back({object, object->liveToken(), Time::time() + delay});
    else
        destroyQueue_.push_back({object, object->liveToken(), 0});
}

void World::dontDestroyOnLoad(GameObject* o) {
    if (!o || o->destroyed_) return;
    GameObject* root = o->transform_->root()->gameObject();
    if (root != o) Log::warning("dontDestroyOnLoad only works for root objects; keeping its root '" +
                                root->name() + "'");
    if (root->sceneHandle_ == persistentHandle_) return;
    removeRoot(root);
    root->visit(
        [this](GameObject* x) {
            x->sceneHandle_ = persistentHandle_;
            return true;
        },
        true);
    sceneByHandle(persistentHandle_)->roots.push_back(root);
    hierarchyChanged();
}

void World::releaseComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) removeHooks(b);
    if (c->startQueued_) {
        std::erase(startQueue_, c);
        c->startQueued_ = false;
    }
    routines_.stopAll(c);
    c->cancelInvoke();
    for (auto& b : batches_) std::erase(b, c);
}

void World::destroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    GameObject* o = c->owner_;
    if (o->activeInHierarchy()) disableComponent(c);
    c->destroyed_ = true;
    releaseComponent(c);
    if (c->awoken_) c->onDestroy();
    auto& comps = o->components_;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        if (comps[i].get() == c) {
            comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    for (std::size_t i = 0; i < comps.size(); ++i) comps[i]->index_ = static_cast<unsigned>(i);
}

void World::destroyObjectNow(GameObject* root) {
    if (root->destroyed_) return;
    std::vector<GameObject*> objs;
    root->visit(
        [&](GameObject* o) {
            if (!o->destroyed_) objs.push_back(o);
            return true;
        },
        true);
    // disable what is active, then tell every component, then free the tree
    if (root->activeInHierarchy()) deactivateTree(root);
    for (GameObject* o : objs) {
        o->destroyed_ = true;
        o->pendingDestroy_ = true;
    }
    for (GameObject* o : objs) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            releaseComponent(c);
        }
    }
    for (GameObject* o : objs)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_ && !dynamic_cast<Transform*>(c)) c->onDestroy();
        }
    // detach from the hierarchy
    Transform* t = root->transform_;
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
        t->parent_ = nullptr;
    } else {
        removeRoot(root);
    }
    // free children before parents' records (they point at each other only through transforms)
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) c->markDestroyed();
        o->markDestroyed();
        std::size_t idx = o->storeIndex_;
        if (idx < store_.size() && store_[idx].get() == o) {
            std::unique_ptr<GameObject> dead = std::move(store_[idx]);
            if (idx + 1 != store_.size()) {
                store_[idx] = std::move(store_.back());
                store_[idx]->storeIndex_ = idx;
            }
            store_.pop_back();
            dead.reset();
        }
    }
    hierarchyChanged();
}

void World::processDestroys() {
    double now = time_.time;
    for (auto& td : timedDestroys_) {
        if (td.token->alive && td.due <= now + kTimeEpsilon) {
            destroyQueue_.push_back(td);
            td.token.reset();
        }
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.token || !t.token->alive; });
    for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& d : queue) {
            if (!d.token->alive) continue;
            if (auto* o = dynamic_cast<GameObject*>(d.object))
                destroyObjectNow(o);
            else if (auto* c = dynamic_cast<Component*>(d.object))
                destroyComponentNow(c);
        }
    }
}

// ---------------------------------------------------------------- hierarchy order

World::SceneData* World::sceneByHandle(int handle) {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

const World::SceneData* World::sceneByHandle(int handle) const {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

void World::addRoot(GameObject* o) {
    if (auto* s = sceneByHandle(o->sceneHandle_)) s->roots.push_back(o);
    hierarchyChanged();
}

void World::removeRoot(GameObject* o) {
    if (auto* s = sceneByHandle(o->sceneHandle_)) std::erase(s->roots, o);
    hierarchyChanged();
}

void World::setRootIndex(GameObject* o, int index) {
    auto* s = sceneByHandle(o->sceneHandle_);
    if (!s) return;
    std::erase(s->roots, o);
    index = std::clamp(index, 0, static_cast<int>(s->roots.size()));
    s->roots.insert(s->roots.begin() + index, o);
    hierarchyChanged();
}

int World::rootIndex(const GameObject* o) const {
    auto* s = sceneByHandle(o->sceneHandle_);
    if (!s) return 0;
    auto it = std::find(s->roots.begin(), s->roots.end(), o);
    return static_cast<int>(it - s->roots.begin());
}

void World::forEachObject(const std::function<bool(GameObject*)>& visitor, bool includeInactive) {
    auto visitScene = [&](SceneData& s) {
        auto roots = s.roots;
        for (GameObject* r : roots) r->visit(visitor, includeInactive);
    };
    for (std::size_t i = 1; i < scenes_.size(); ++i) visitScene(scenes_[i]);
    visitScene(scenes_[0]);
}

void World::refreshOrder() {
    if (orderVersion_ == hierarchyVersion_) return;
    std::size_t n = 0;
    std::function<void(GameObject*)> number = [&](GameObject* o) {
        o->orderIndex_ = n++;
        for (Transform* t : o->transform_->children_) number(t->gameObject());
    };
    for (std::size_t i = 1; i < scenes_.size(); ++i)
        for (GameObject* r : scenes_[i].roots) number(r);
    for (GameObject* r : scenes_[0].roots) number(r);
    orderVersion_ = hierarchyVersion_;
}

std::uint64_t World::orderKey(const Component* c) const {
    return (static_cast<std::uint64_t>(c->owner_->orderIndex_) << 16) | (c->index_ & 0xffffu);
}

// ---------------------------------------------------------------- hook lists

std::size_t World::hookListSize(int k) const {
    const HookList& l = hooks_[k];
    std::size_t n = l.pending.size();
    for (auto* b : l.items)
        if (b) ++n;
    return n;
}

void World::addHooks(Behaviour* b) {
    static constexpr unsigned bits[3] = {Behaviour::kUpdate, Behaviour::kFixed, Behaviour::kLate};
    for (int k = 0; k < 3; ++k) {
        if (b->skipped_ & bits[k]) continue;
        if (b->hookIndex_[k] != -1) continue;
        HookList& l = hooks_[k];
        l.pending.push_back(b);
        b->hookIndex_[k] = -2;
    }
}

void World::removeHooks(Behaviour* b) {
    for (int k = 0; k < 3; ++k) {
        HookList& l = hooks_[k];
        int idx = b->hookIndex_[k];
        if (idx >= 0) {
            l.items[static_cast<std::size_t>(idx)] = nullptr;
            ++l.holes;
        } else if (idx == -2) {
            std::erase(l.pending, b);
        }
        b->hookIndex_[k] = -1;
    }
}

void World::prepare(HookList& l, int k) {
    bool orderChanged = l.sortedVersion != hierarchyVersion_;
    if (l.pending.empty() && l.holes == 0 && !orderChanged) return;
    refreshOrder();
    l.sortedVersion = hierarchyVersion_;
    auto less = [this](const Behaviour* a, const Behaviour* b) { return orderKey(a) < orderKey(b); };
    if (l.holes) std::erase(l.items, nullptr);
    l.holes = 0;
    if (orderChanged && !std::is_sorted(l.items.begin(), l.items.end(), less))
        std::sort(l.items.begin(), l.items.end(), less);
    if (!l.pending.empty()) {
        std::sort(l.pending.begin(), l.pending.end(), less);
        std::size_t mid = l.items.size();
        l.items.insert(l.items.end(), l.pending.begin(), l.pending.end());
        l.pending.clear();
        std::inplace_merge(l.items.begin(), l.items.begin() + static_cast<std::ptrdiff_t>(mid), l.items.end(),
                           less);
    }
    for (std::size_t i = 0; i < l.items.size(); ++i) l.items[i]->hookIndex_[k] = static_cast<int>(i);
}

template <class Call>
void World::runHooks(int k, unsigned bit, Call call) {
    HookList& l = hooks_[k];
    prepare(l, k);
    l.iterating = true;
    std::size_t n = l.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = l.items[i];
        if (!b) continue;
        call(b);
        if ((b->skipped_ & bit) && l.items[i] == b) { // the hook is not overridden: drop it for good
            l.items[i] = nullptr;
            ++l.holes;
            b->hookIndex_[k] = -1;
        }
    }
    l.iterating = false;
}

void World::runStarts() {
    if (startQueue_.empty()) return;
    refreshOrder();
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    std::stable_sort(queue.begin(), queue.end(),
                     [this](const Component* a, const Component* b) { return orderKey(a) < orderKey(b); });
    std::vector<std::pair<Component*, std::shared_ptr<LiveToken>>> items;
    for (Component* c : queue) {
        c->startQueued_ = false;
        items.emplace_back(c, c->liveToken());
    }
    for (auto& [c, tok] : items) {
        if (!tok->alive || c->destroyed_ || c->started_) continue;
        if (!c->isEnabledFlag() || !c->owner_->activeInHierarchy()) continue; // queued again on enable
        c->started_ = true;
        c->start();
    }
}

// ---------------------------------------------------------------- delayed calls

void World::scheduleInvoke(Component* owner, std::shared_ptr<InvokeEntry> entry) {
    entry->seq = ++invokeSeq_;
    invokes_.push_back({std::move(entry), owner, owner->liveToken()});
}

void World::runInvokes() {
    std::size_t n = invokes_.size();
    double now = time_.time;
    std::uint64_t frame = time_.frameCount;
    // due calls run in order of due time, then of creation
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < n; ++i) {
        auto& r = invokes_[i];
        if (r.entry->cancelled) continue;
        if (!r.token->alive) {
            r.entry->cancelled = true;
            continue;
        }
        if (r.entry->due <= now + kTimeEpsilon && r.entry->lastFrame != frame) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        auto& ea = *invokes_[a].entry;
        auto& eb = *invokes_[b].entry;
        return ea.due != eb.due ? ea.due < eb.due : ea.seq < eb.seq;
    });
    std::vector<std::pair<std::shared_ptr<InvokeEntry>, std::shared_ptr<LiveToken>>> calls;
    for (std::size_t i : due) calls.emplace_back(invokes_[i].entry, invokes_[i].token);
    for (auto& [e, tok] : calls) {
        if (e->cancelled || !tok->alive) continue;
        e->lastFrame = frame;
        if (e->rate < 0)
            e->cancelled = true;
        else
            e->due = e->rate > 0 ? e->due + e->rate : now;
        auto fn = e->fn;
        if (fn) fn();
    }
    std::erase_if(invokes_, [](const InvokeRecord& r) { return r.entry->cancelled; });
}

// ---------------------------------------------------------------- the frame

void World::frame(double dt) {
    if (!(dt >= 0)) dt = 0;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(dt);
    t.unscaledTime += dt;
    t.realtimeDriven += dt;
    double scaled = std::min(dt, static_cast<double>(t.maximumDeltaTime)) * std::max(0.f, t.timeScale);
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;

    // 1. input
    forEachSystem([&](WorldSystem& s) { s.poll(); });
    forEachSystem([&](WorldSystem& s) { s.input(); });

    // 2. fixed steps
    runStarts();
    t.fixedAccumulator += scaled;
    int steps = 0;
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime &&
           steps < t.maxFixedStepsPerFrame) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        runHooks(kFixed, Behaviour::kFixed, [](Behaviour* b) { b->fixedUpdate(); });
        forEachSystem([&](WorldSystem& s) { s.physicsStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
        ++steps;
    }
    if (t.fixedAccumulator >= t.fixedDeltaTime) // dropped: catch-up is bounded
        t.fixedAccumulator = std::fmod(t.fixedAccumulator, static_cast<double>(t.fixedDeltaTime));

    // 3. update
    runStarts();
    runHooks(kUpdate, Behaviour::kUpdate, [](Behaviour* b) { b->update(); });

    // 4. delayed calls, routines
    runInvokes();
    routines_.tick();

    // 5. late update, tweens
    runHooks(kLate, Behaviour::kLate, [](Behaviour* b) { b->lateUpdate(); });
    forEachSystem([&](WorldSystem& s) { s.lateFrame(); });

    // 6. rendering
    forEachSystem([&](WorldSystem& s) { s.render(); });

    // 7. end of frame
    processDestroys();
    processLoads();
}

void World::quit() {
    if (quit_) return;
    quit_ = true;
    std::vector<std::pair<Component*, std::shared_ptr<LiveToken>>> items;
    forEachObject(
        [&](GameObject* o) {
            for (auto& c : o->components_)
                if (c->awoken_) items.emplace_back(c.get(), c->liveToken());
            return true;
        },
        true);
    for (auto& [c, tok] : items)
        if (tok->alive && !c->destroyed_) c->onApplicationQuit();
}

// ---------------------------------------------------------------- scenes

void World::registerScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool World::isSceneRegistered(std::string_view name) const { return builders_.count(std::string(name)) > 0; }

bool World::requestLoad(std::string_view name) {
    if (!isSceneRegistered(name)) {
        Log::error("Scene '" + std::string(name) + "' could not be loaded: it is not registered");
        return false;
    }
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{std::string(name), nullptr});
    return true;
}

std::shared_ptr<AsyncOperation> World::requestLoadAsync(std::string_view name) {
    if (!isSceneRegistered(name)) {
        Log::error("Scene '" + std::string(name) + "' could not be loaded: it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{std::string(name), op});
    return op;
}

bool World::loadNow(std::string_view name) {
    if (!isSceneRegistered(name)) {
        Log::error("Scene '" + std::string(name) + "' could not be loaded: it is not registered");
        return false;
    }
    doLoad(std::string(name));
    return true;
}

void World::processLoads() {
    if (!pendingLoad_) return;
    if (auto op = pendingLoad_->op) {
        // a background load takes a few frames, then activates
        if (op->progress < 0.9f) {
            op->progress = std::min(0.9f, op->progress + 0.3f);
            return;
        }
        if (!op->allowSceneActivation) return;
    }
    auto load = std::move(pendingLoad_);
    doLoad(load->name);
    if (load->op) {
        load->op->progress = 1.f;
        load->op->isDone = true;
    }
}

void World::doLoad(const std::string& name) {
    Scene previous = activeScene();
    // everything outside the persistent scene goes
    for (std::size_t i = 1; i < scenes_.size(); ++i) {
        std::vector<Ref<GameObject>> roots(scenes_[i].roots.begin(), scenes_[i].roots.end());
        for (auto& r : roots)
            if (r) destroyObjectNow(r.get());
    }
    processDestroys();
    scenes_.resize(1);
    SceneData s;
    s.handle = nextSceneHandle_++;
    s.name = name;
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    s.buildIndex = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    scenes_.push_back(std::move(s));
    activeHandle_ = targetHandle_ = scenes_.back().handle;
    hierarchyChanged();
    SceneBuilder builder = builders_[name];
    beginBatch();
    builder();
    endBatch();
    Scene now = activeScene();
    activeSceneChanged.raise(previous, now);
    forEachSystem([&](WorldSystem& s) { s.sceneLoaded(now); });
    sceneLoaded.raise(now);
}

Scene World::activeScene() const {
    auto* s = sceneByHandle(activeHandle_);
    if (!s) return {};
    return Scene{s->handle, s->name, s->buildIndex};
}

Scene World::persistentScene() const {
    auto* s = sceneByHandle(persistentHandle_);
    return Scene{s->handle, s->name, -1};
}

std::vector<GameObject*> World::rootsOf(int handle) const {
    auto* s = sceneByHandle(handle);
    return s ? s->roots : std::vector<GameObject*>{};
}

void destroy(Object* object, double delay) {
    if (World* w = World::current()) w->destroy(object, delay);
}

void dontDestroyOnLoad(GameObject* object) { World::get().dontDestroyOnLoad(object); }

} // namespace engine
