/*
 * Supplies the axis turns and node handling that procedural rigs share. Lookup walks the transform
 * tree by object name, and the list version builds on the single one, giving all the nodes or
 * none.
 */
#include "engine/animation/RigParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::rig {

glm::quat rotX(float deg) {
    return glm::angleAxis(glm::radians(deg), glm::vec3(1, 0, 0));
}

glm::quat rotY(float deg) {
    return glm::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0));
}

glm::quat rotZ(float deg) {
    return glm::angleAxis(glm::radians(deg), glm::vec3(0, 0, 1));
}

Transform* findNode(Transform* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->gameObject()->name() == name) return root;
    // A child's whole subtree is searched before its next sibling, so with duplicate names a deep
    // match under the first child beats a shallow one under the second.
    for (Transform* c : root->children())
        if (Transform* t = findNode(c, name)) return t;
    return nullptr;
}

std::vector<Transform*> findNodes(Transform* root, std::initializer_list<const char*> names,
                                  std::string_view what) {
    std::vector<Transform*> out;
    std::string missing;
    for (const char* n : names) {
        Transform* t = findNode(root, n);
        // The search goes on after a miss so that the one error line can name all the missing
        // nodes.
        if (!t) missing += std::string(missing.empty() ? "" : ", ") + n;
        out.push_back(t);
    }
    if (!missing.empty()) {
        Log::error(std::string(what) + ": '" + (root ? root->gameObject()->name() : std::string("none")) +
                   "' has no nodes named " + missing);
        out.clear();
    }
    return out;
}

Transform* makeBone(const char* name, Transform* parent, glm::vec3 at) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent, false);
    // Set after parenting, so that `at` is read in the parent's space.
    go->transform()->setLocalPosition(at);
    return go->transform();
}

} // namespace engine::rig
