#include "engine/core/Prefab.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
GameObject* buildCopy(const Prefab& prefab) {
    if (!prefab.valid()) {
        Log::error("instantiate: the template '" + prefab.name() + "' is empty");
        return nullptr;
    }
    return prefab.build();
}
} // namespace

GameObject* instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    World& w = World::get();
    w.beginBatch();
    GameObject* root = buildCopy(prefab);
    if (root) {
        if (parent) root->transform()->setParent(parent, false);
        root->transform()->setPosition(position);
        root->transform()->setRotation(rotation);
    }
    w.endBatch();
    return root;
}

GameObject* instantiate(const Prefab& prefab, Transform* parent) {
    World& w = World::get();
    w.beginBatch();
    GameObject* root = buildCopy(prefab);
    if (root && parent) root->transform()->setParent(parent, false);
    w.endBatch();
    return root;
}

} // namespace engine
