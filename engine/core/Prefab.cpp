/*
 * Runs a template's builder inside a World batch, then attaches and places the copy before the
 * batch closes. Builder exceptions end in buildCopy as a logged error and a null root, so both
 * overloads still reach close. Callers must expect null.
 */
#include "engine/core/Prefab.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
GameObject* buildCopy(const Prefab& prefab) {
    if (!prefab.valid()) {
        Log::error("instantiate: the template '" + prefab.name() + "' is empty");
        return nullptr;
    }
    try {
        // A builder that returns null without throwing yields null with no log line.
        return prefab.build();
    } catch (const std::exception& e) {
        Log::error("instantiate: the template '" + prefab.name() + "' could not be built: " + e.what());
    } catch (...) {
        Log::error("instantiate: the template '" + prefab.name() + "' could not be built: an unknown error");
    }
    return nullptr;
}
} // namespace

GameObject* instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    World::Batch batch(World::get());
    GameObject* root = buildCopy(prefab);
    if (root) {
        // Parent first: position and rotation are world values, so they are set once the parent's
        // frame applies.
        if (parent) root->transform()->setParent(parent, false);
        root->transform()->setPosition(position);
        root->transform()->setRotation(rotation);
    }
    batch.close();
    return root;
}

GameObject* instantiate(const Prefab& prefab, Transform* parent) {
    World::Batch batch(World::get());
    GameObject* root = buildCopy(prefab);
    if (root && parent) root->transform()->setParent(parent, false);
    batch.close();
    return root;
}

} // namespace engine
