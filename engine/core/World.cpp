/*
 * Owns the game objects, drives each frame and decides when component callbacks fire.
 * enableComponent runs awake and onEnable at once but queues start; runStarts drains that queue
 * and adds behaviours to the hook lists that frame runs. Destruction is queued as well and carried
 * out by processDestroys near the end of the frame, just before a requested scene load. Callbacks
 * may destroy or deactivate other objects, so components and objects are rechecked through live
 * tokens or Ref handles between calls. Changes to the hierarchy bump hierarchyVersion_, which
 * tells refreshOrder when its numbering is stale.
 */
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
} // namespace

World::World(WorldConfig config) : config_(std::move(config)) {
    if (g_current) {
        Log::error("A world already exists; the new one replaces it as the current world");
    }
    g_current = this;
    ClassWideEpoch::advance();
    Random::initState(config_.seed);
    // Handed to hooks_.run, so per-frame hooks can be ordered by the same key as awake and start.
    hookOrder_ = [this](const Behaviour* b) { return orderKey(b); };
}

World::~World() {
    tearingDown_ = true;
    // Quit notices go out while the objects still exist; the call does nothing if quit already
    // ran.
    quit();
    // destroy every object, scene by scene, the persistent ones last
    for (int pass = 0; pass < 4 && !store_.empty(); ++pass) {
        // An onDestroy handler may create objects, so roots are gathered afresh in up to four
        // passes; store_.clear below frees any remainder.
        std::vector<Ref<GameObject>> roots;
        scenes_.forEach([&](SceneSet::Data& scene) {
            for (auto* r : scene.roots)
                roots.emplace_back(r);
        });
        for (auto& r : roots)
            if (r) destroyObjectNow(r.get());
    }
    routines_.clear();
    invokes_.clear();
    forEachSystem([](WorldSystem& s) { s.shutdown(); });
    systems_.clear();
    store_.clear();
    // A newer world may have taken this slot already, and then it is left alone.
    if (g_current == this) g_current = nullptr;
    ClassWideEpoch::advance();
}

World* World::current() {
    return g_current;
}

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
    // The object remembers its slot so that destroyObjectNow can remove it without searching
    // store_.
    o->storeIndex_ = store_.size();
    o->sceneHandle_ = scenes_.targetHandle();
    store_.push_back(std::move(owned));
    auto t = std::unique_ptr<Transform>(new Transform());
    t->owner_ = o;
    t->index_ = 0;
    t->awoken_ = true;
    o->transform_ = t.get();
    o->components_.push_back(std::move(t));
    if (auto* s = scenes_.find(o->sceneHandle_)) s->roots.push_back(o);
    hierarchyChanged();
    return o;
}

void World::onComponentAttached(Component* c) {
    // With a batch open the component is only recorded in the innermost one; deferred_ makes
    // enableComponent and disableComponent skip it until endBatch.
    if (!batches_.empty()) {
        c->deferred_ = true;
        batches_.back().push_back(c);
        return;
    }
    if (c->owner_->activeInHierarchy()) enableComponent(c);
}

void World::beginBatch() {
    batches_.emplace_back();
}

void World::endBatch() {
    if (batches_.empty()) return;
    // The batch is popped before anything awakes, so components attached from inside an awake go
    // to an outer batch or are enabled at once.
    std::vector<Component*> list = std::move(batches_.back());
    batches_.pop_back();
    std::vector<std::pair<Component*, std::shared_ptr<LiveToken>>> items;
    for (Component* c : list)
        items.emplace_back(c, c->liveToken());
    refreshOrder();
    std::stable_sort(items.begin(), items.end(),
                     [this](const auto& a, const auto& b) { return orderKey(a.first) < orderKey(b.first); });
    // Flags are cleared for the whole list first, so an awake that switches a later component on
    // or off is not ignored by onEnabledChanged.
    for (auto& [c, tok] : items)
        c->deferred_ = false;
    for (auto& [c, tok] : items) {
        // An earlier awake may have freed this component, so the token is read before the pointer
        // is followed.
        if (!tok->alive || c->destroyed_) continue;
        if (!batches_.empty()) { // still inside an outer batch: it will awake this one
            c->deferred_ = true;
            batches_.back().push_back(c);
            continue;
        }
        if (c->owner_->activeInHierarchy()) enableComponent(c);
    }
}

// Takes a component as far as its state allows: awake once, onEnable on each enable, then the hook
// lists or the start queue. A disabled behaviour on an active object still gets its awake; its
// onEnable waits for onEnabledChanged.
void World::enableComponent(Component* c) {
    if (c->deferred_ || c->destroyed_) return;
    GameObject* o = c->owner_;
    if (!c->awoken_) {
        // Set before the call, so enabling the component from inside its own awake does not run
        // awake again.
        c->awoken_ = true;
        c->awake();
        if (c->destroyed_ || !o->activeInHierarchy()) return;
    }
    if (!c->isEnabledFlag()) return;
    c->onEnable();
    if (c->destroyed_ || !o->activeInHierarchy() || !c->isEnabledFlag()) return;
    if (c->started_) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) hooks_.add(b);
    } else if (!c->startQueued_) { // its hooks join once its start has run
        // Keeps a component that is switched off and on before its start from entering the queue
        // twice.
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void World::disableComponent(Component* c) {
    // Without an awake there was no onEnable, so no onDisable is owed either.
    if (!c->awoken_ || c->deferred_) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) hooks_.remove(b);
    if (c->isEnabledFlag()) c->onDisable();
}

void World::activateTree(GameObject* root) {
    // Objects are collected before any callback, since awake and onEnable may change the tree
    // being walked.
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
        // The size is read again on each turn, so components added by a callback are reached too.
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
        // The root is taken whatever its own flag says, because it may just have been switched
        // off; a child with activeSelf_ false was already inactive and needs no onDisable.
        if (!isRoot && !o->activeSelf_) return;
        objs.emplace_back(o);
        for (Transform* t : o->transform_->children_)
            collect(t->gameObject(), false);
    };
    collect(root, true);
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            disableComponent(c);
            // Routines stop on deactivation, but delayed calls are left in place until
            // releaseComponent cancels them.
            routines_.stopAll(c);
        }
    }
}

void World::onActiveChanged(GameObject* o, bool wasActive) {
    bool now = o->activeInHierarchy();
    // Only the effective state counts: switching an object under an inactive parent leaves both
    // values false, and no callback runs.
    if (wasActive == now) return;
    if (now)
        activateTree(o);
    else
        deactivateTree(o);
}

void World::onEnabledChanged(Behaviour* b) {
    // A behaviour in an open batch needs nothing here, because its flag is read when the batch
    // closes.
    if (b->deferred_ || b->destroyed_ || !b->owner_->activeInHierarchy()) return;
    if (b->enabled_) {
        enableComponent(b);
    } else {
        if (!b->awoken_) return;
        // onDisable is called directly because disableComponent calls it only while the enabled
        // flag is still set, and here it is already off.
        hooks_.remove(b);
        b->onDisable();
    }
}

void World::destroy(Object* object, double delay) {
    if (!object || !object->isAlive()) return;
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        if (o->destroyed_) return;
        // Hides the object from findObjectOfType and findObjectsOfType until the queue is
        // processed. A delayed request does not set it, so the object stays findable until then.
        if (delay <= 0) o->pendingDestroy_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroyed_) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::error("A transform cannot be destroyed on its own; destroy its object instead");
            return;
        }
        if (delay <= 0) c->pendingDestroy_ = true;
    }
    // Due times use the scaled clock: a delay of 2 asked at time 5 falls due at 7, and the wait
    // stands still while timeScale is 0.
    if (delay > 0)
        timedDestroys_.push_back({object, object->liveToken(), Time::time() + delay});
    else
        destroyQueue_.push_back({object, object->liveToken(), 0});
}

void World::dontDestroyOnLoad(GameObject* o) {
    if (!o || o->destroyed_) return;
    GameObject* root = o->transform_->root()->gameObject();
    if (root != o)
        Log::warning("dontDestroyOnLoad only works for root objects; keeping its root '" + root->name() +
                     "'");
    const int persistent = scenes_.persistentHandle();
    if (root->sceneHandle_ == persistent) return;
    // removeRoot finds the list through sceneHandle_, so it must run before the handles are
    // rewritten below.
    removeRoot(root);
    root->visit(
        [persistent](GameObject* x) {
            x->sceneHandle_ = persistent;
            return true;
        },
        true);
    scenes_.persistent().roots.push_back(root);
    hierarchyChanged();
}

// Must run before a component is freed, because startQueue_ and batches_ hold raw pointers to it.
void World::releaseComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) hooks_.remove(b);
    if (c->startQueued_) {
        std::erase(startQueue_, c);
        c->startQueued_ = false;
    }
    routines_.stopAll(c);
    invokes_.cancelAll(c);
    for (auto& b : batches_)
        std::erase(b, c);
}

void World::destroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    GameObject* o = c->owner_;
    if (o->activeInHierarchy()) disableComponent(c);
    // Set after onDisable and before onDestroy: from here on enableComponent and further destroy
    // requests ignore the component, so its onDestroy cannot revive it.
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
    // index_ forms the low bits of orderKey, so it has to match the position once the gap is
    // closed.
    for (std::size_t i = 0; i < comps.size(); ++i)
        comps[i]->index_ = static_cast<unsigned>(i);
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
    // The whole tree is flagged before any onDestroy, so a handler that asks to destroy another
    // member of it is ignored.
    for (GameObject* o : objs) {
        o->destroyed_ = true;
        o->pendingDestroy_ = true;
    }
    // A separate pass releases all components first, so none of them is still in a hook list or
    // queue when the first onDestroy runs.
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
        for (auto& c : o->components_)
            c->markDestroyed();
        o->markDestroyed();
        std::size_t idx = o->storeIndex_;
        if (idx < store_.size() && store_[idx].get() == o) {
            // The last object fills the gap, so store_ keeps no order. With A, B, C stored,
            // removing A leaves C, B and sets C's storeIndex_ to 0.
            std::unique_ptr<GameObject> dead = std::move(store_[idx]);
            if (idx + 1 != store_.size()) {
                store_[idx] = std::move(store_.back());
                store_[idx]->storeIndex_ = idx;
            }
            store_.pop_back();
            // The object is deleted only now, when store_ and the moved object's index agree
            // again.
            dead.reset();
        }
    }
    // Needed when root was a child, since removeRoot bumps the version only for a real root.
    hierarchyChanged();
}

void World::processDestroys() {
    double now = time_.time;
    for (auto& td : timedDestroys_) {
        if (td.token->alive && td.due <= now + kTimeEpsilon) {
            // The queued copy holds its own token reference; resetting the original marks the
            // entry for the erase below.
            destroyQueue_.push_back(td);
            td.token.reset();
        }
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.token || !t.token->alive; });
    // Requests made by onDestroy handlers land in the emptied queue and are handled in the next
    // round. The limit of 64 ends a chain that keeps feeding itself; the rest waits for the next
    // call.
    for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& d : queue) {
            // Destroying a parent earlier in the queue also frees its children, so the token is
            // checked before the object is touched.
            if (!d.token->alive) continue;
            if (auto* o = dynamic_cast<GameObject*>(d.object))
                destroyObjectNow(o);
            else if (auto* c = dynamic_cast<Component*>(d.object))
                destroyComponentNow(c);
        }
    }
}

// ---------------------------------------------------------------- hierarchy order

void World::addRoot(GameObject* o) {
    if (auto* s = scenes_.find(o->sceneHandle_)) s->roots.push_back(o);
    hierarchyChanged();
}

void World::removeRoot(GameObject* o) {
    if (auto* s = scenes_.find(o->sceneHandle_)) std::erase(s->roots, o);
    hierarchyChanged();
}

void World::setRootIndex(GameObject* o, int index) {
    auto* s = scenes_.find(o->sceneHandle_);
    if (!s) return;
    // Removing first makes index count among the remaining roots: with A, B, C, moving A to 5
    // clamps to 2 and gives B, C, A.
    std::erase(s->roots, o);
    index = std::clamp(index, 0, static_cast<int>(s->roots.size()));
    s->roots.insert(s->roots.begin() + index, o);
    hierarchyChanged();
}

int World::rootIndex(const GameObject* o) const {
    auto* s = scenes_.find(o->sceneHandle_);
    if (!s) return 0;
    auto it = std::find(s->roots.begin(), s->roots.end(), o);
    // An object that is not in the list yields the number of roots.
    return static_cast<int>(it - s->roots.begin());
}

void World::forEachObject(const std::function<bool(GameObject*)>& visitor, bool includeInactive) {
    scenes_.forEach([&](SceneSet::Data& scene) {
        // The list is copied because the visitor may add or remove roots.
        auto roots = scene.roots;
        for (GameObject* r : roots)
            r->visit(visitor, includeInactive);
    });
}

// Numbers objects depth first, parents before children. If the first scene holds root P with
// children X and Y, then root Q, they get 0, 1, 2 and 3.
void World::refreshOrder() {
    if (orderVersion_ == hierarchyVersion_) return;
    std::size_t n = 0;
    std::function<void(GameObject*)> number = [&](GameObject* o) {
        o->orderIndex_ = n++;
        for (Transform* t : o->transform_->children_)
            number(t->gameObject());
    };
    scenes_.forEach([&](SceneSet::Data& scene) {
        for (GameObject* r : scene.roots)
            number(r);
    });
    orderVersion_ = hierarchyVersion_;
}

std::uint64_t World::orderKey(const Component* c) {
    refreshOrder();
    // Object order sits above the low 16 bits, so object 3, component 2 gives 3 * 65536 + 2 =
    // 196610. The mask keeps a large index from spilling into the object part.
    return (static_cast<std::uint64_t>(c->owner_->orderIndex_) << 16) | (c->index_ & 0xffffu);
}

// ---------------------------------------------------------------- hooks

template <class Call> void World::runHooks(HookLists::Kind k, Call call) {
    hooks_.run(k, hierarchyVersion_, hookOrder_, call);
}

void World::runStarts() {
    // a start may make further components: they start in the same pass
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        refreshOrder();
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        std::stable_sort(queue.begin(), queue.end(), [this](const Component* a, const Component* b) {
            return orderKey(a) < orderKey(b);
        });
        std::vector<std::pair<Component*, std::shared_ptr<LiveToken>>> items;
        for (Component* c : queue) {
            // Cleared up front because enableComponent and releaseComponent read it to tell
            // whether the component is in startQueue_.
            c->startQueued_ = false;
            items.emplace_back(c, c->liveToken());
        }
        for (auto& [c, tok] : items) {
            if (!tok->alive || c->destroyed_ || c->started_) continue;
            if (!c->isEnabledFlag() || !c->owner_->activeInHierarchy()) continue; // queued again on enable
            // Set before the call, so switching the component off and on inside its own start does
            // not queue a second start.
            c->started_ = true;
            c->start();
            // A start that destroys or disables its own component must not put it in the hook
            // lists.
            if (!tok->alive || c->destroyed_ || !c->isEnabledFlag() || !c->owner_->activeInHierarchy())
                continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) hooks_.add(b);
        }
    }
}

// ---------------------------------------------------------------- the frame

void World::frame(double dt) {
    // The negated test turns NaN as well as negative values into 0.
    if (!(dt >= 0)) dt = 0;
    struct FrameScope {
        bool& flag;
        explicit FrameScope(bool& f) : flag(f) { flag = true; }
        // Clears the flag even when a hook throws; otherwise loadNow would go on refusing.
        ~FrameScope() { flag = false; }
    } scope(inFrame_);
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(dt);
    t.unscaledTime += dt;
    t.realtimeDriven += dt;
    // Only scaled time is capped: with dt 1.0, maximumDeltaTime 1/3 and timeScale 2, game time
    // moves by about 0.667 and unscaledTime by 1.0. A negative timeScale counts as 0.
    double scaled = std::min(dt, static_cast<double>(t.maximumDeltaTime)) * std::max(0.f, t.timeScale);
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;

    // 1. input
    forEachSystem([&](WorldSystem& s) { s.poll(); });
    forEachSystem([&](WorldSystem& s) { s.input(); });

    // 2. fixed steps. Before every pass, the components made since the last one start, so a behaviour's
    // first hook after its start is the next pass of the frame.
    t.fixedAccumulator += scaled;
    int steps = 0;
    // The epsilon lets a step run when rounding leaves the accumulator a hair short. With 0.05
    // gathered and steps of 0.02, two steps run and about 0.01 carries over.
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime &&
           steps < t.maxFixedStepsPerFrame) {
        runStarts();
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        runHooks(HookLists::Fixed, [](Behaviour* b) { b->fixedUpdate(); });
        // Components made during fixedUpdate get their start before the physics step.
        runStarts();
        forEachSystem([&](WorldSystem& s) { s.physicsStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
        ++steps;
    }
    // With 8 steps of 0.02, a frame adding 0.3 uses 0.16; of the 0.14 left, fmod keeps less than
    // one step.
    if (t.fixedAccumulator >= t.fixedDeltaTime) // dropped: catch-up is bounded
        t.fixedAccumulator = std::fmod(t.fixedAccumulator, static_cast<double>(t.fixedDeltaTime));

    // 3. update
    runStarts();
    runHooks(HookLists::Update, [](Behaviour* b) { b->update(); });

    // 4. delayed calls, routines
    invokes_.run(t.time, t.frameCount);
    routines_.tick();

    // 5. late update, tweens
    runStarts();
    runHooks(HookLists::Late, [](Behaviour* b) { b->lateUpdate(); });
    forEachSystem([&](WorldSystem& s) { s.lateFrame(); });

    // 6. rendering
    forEachSystem([&](WorldSystem& s) { s.render(); });

    // 7. end of frame
    processDestroys();
    processLoads();
}

void World::quit() {
    if (quit_) return;
    // Set first, so a handler that calls quit does not send the notices again.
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

bool World::requestLoad(std::string_view name) {
    // Checked at request time, so the caller learns of an unknown name now and not at the end of
    // the frame.
    if (!isSceneRegistered(name)) {
        Log::error("Scene '" + std::string(name) + "' could not be loaded: it is not registered");
        return false;
    }
    scenes_.request(std::string(name), nullptr);
    return true;
}

std::shared_ptr<AsyncOperation> World::requestLoadAsync(std::string_view name) {
    if (!isSceneRegistered(name)) {
        Log::error("Scene '" + std::string(name) + "' could not be loaded: it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    scenes_.request(std::string(name), op);
    return op;
}

bool World::loadNow(std::string_view name) {
    if (!isSceneRegistered(name)) {
        Log::error("Scene '" + std::string(name) + "' could not be loaded: it is not registered");
        return false;
    }
    if (inFrame_) { // the behaviours on the stack belong to the scene it would free
        Log::error(
            "Scene '" + std::string(name) +
            "' could not be loaded now: a frame is running; loadScene loads it at the end of the frame");
        return false;
    }
    return doLoad(std::string(name));
}

void World::processLoads() {
    auto load = scenes_.takeDueLoad();
    if (!load) return;
    doLoad(load->name);
    // Loads from requestLoad carry no operation. For the others, isDone turns true after the new
    // objects have awoken and the scene events were raised.
    if (load->op) {
        load->op->progress = 1.f;
        load->op->isDone = true;
    }
}

bool World::doLoad(const std::string& name) {
    Scene previous = activeScene();
    // everything outside the persistent scene goes
    std::vector<Ref<GameObject>> roots;
    // Roots are gathered first because destroyObjectNow edits the lists being walked.
    scenes_.forEach([&](SceneSet::Data& scene) {
        if (scene.handle != scenes_.persistentHandle())
            roots.insert(roots.end(), scene.roots.begin(), scene.roots.end());
    });
    for (auto& r : roots)
        if (r) destroyObjectNow(r.get());
    // Carries out requests made by the onDestroy handlers above before the new scene starts.
    processDestroys();
    scenes_.startScene(name);
    hierarchyChanged();
    SceneBuilder builder = scenes_.builder(name);
    bool built = true;
    {
        // The builder's components are only recorded while this is open, so an awake can find
        // objects that were built after its own.
        Batch batch(*this);
        try {
            builder();
        } catch (const std::exception& e) {
            Log::error("Scene '" + name + "' could not be built: " + e.what());
            built = false;
        } catch (...) {
            Log::error("Scene '" + name + "' could not be built: an unknown error");
            built = false;
        }
        // Runs after a failed build too, so what was built still awakes. Closing here and not in
        // the destructor lets an exception from an awake reach the caller.
        batch.close();
    }
    Scene now = activeScene();
    // Listeners are told after the awakes, and also when the builder failed: first the scene
    // change, then the systems, then sceneLoaded.
    activeSceneChanged.raise(previous, now);
    forEachSystem([&](WorldSystem& s) { s.sceneLoaded(now); });
    sceneLoaded.raise(now);
    return built;
}

void destroy(Object* object, double delay) {
    // Without a world this does nothing, whereas dontDestroyOnLoad below goes through World::get,
    // which aborts.
    if (World* w = World::current()) w->destroy(object, delay);
}

void dontDestroyOnLoad(GameObject* object) {
    World::get().dontDestroyOnLoad(object);
}

} // namespace engine
