/*
 * Builds jointed figures from primitive meshes and measures the wheels of loaded models. humanoid
 * and mech work in the same order: a tree of named bones first, then coloured parts hung on them
 * through addPart, then the rig attached to the root. Bone positions are relative to the parent,
 * so shifting one joint carries everything below it. spinWheels is independent of the figures and
 * gets each wheel's size from wheelRadius.
 */
#include "content/common/RigBodies.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/HumanoidRig.h"
#include "engine/animation/MechRig.h"
#include "engine/animation/RigParts.h"
#include "engine/animation/WheelSpin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace content::common {

using engine::PrimitiveMesh;
using engine::Transform;
using engine::rig::makeBone;

engine::HumanoidRig* RigBodies::humanoid(engine::GameObject* root, const HumanoidLook& look) {
    Transform* r = root->transform();
    Transform* hips = makeBone("hips", r, {0, 1.0f, 0});
    Transform* chest = makeBone("chest", hips, {0, 0.08f, 0});
    Transform* head = makeBone("head", chest, {0, 0.55f, 0});
    // Left limbs lie at negative x. The shoulder is at height 1.55 (1.0 + 0.08 + 0.47) and the
    // hand joint 0.57 lower, at 0.98.
    Transform* lua = makeBone("leftUpperArm", chest, {-0.25f, 0.47f, 0});
    Transform* lla = makeBone("leftLowerArm", lua, {0, -0.3f, 0});
    Transform* lh = makeBone("leftHand", lla, {0, -0.27f, 0});
    Transform* rua = makeBone("rightUpperArm", chest, {0.25f, 0.47f, 0});
    Transform* rla = makeBone("rightLowerArm", rua, {0, -0.3f, 0});
    Transform* rh = makeBone("rightHand", rla, {0, -0.27f, 0});
    Transform* lul = makeBone("leftUpperLeg", hips, {-0.11f, -0.05f, 0});
    Transform* lll = makeBone("leftLowerLeg", lul, {0, -0.45f, 0});
    // The ankle ends up at 1.0 - 0.05 - 0.45 - 0.45 = 0.05, half the height of the foot box, which
    // puts the sole at the root's origin. Changing a leg length means changing the hip height too.
    Transform* lf = makeBone("leftFoot", lll, {0, -0.45f, 0});
    Transform* rul = makeBone("rightUpperLeg", hips, {0.11f, -0.05f, 0});
    Transform* rll = makeBone("rightLowerLeg", rul, {0, -0.45f, 0});
    Transform* rf = makeBone("rightFoot", rll, {0, -0.45f, 0});

    addPart(hips, PrimitiveMesh::Box, {0, 0, 0}, {0.36f, 0.18f, 0.22f}, look.legs);
    addPart(chest, PrimitiveMesh::Box, {0, 0.26f, 0}, {0.44f, 0.5f, 0.25f}, look.body);
    addPart(head, PrimitiveMesh::Sphere, {0, 0.1f, 0}, {0.24f, 0.26f, 0.24f}, look.skin);
    // Limb meshes are centred about halfway down their segment (0.15 of 0.3 here), so they swing
    // from the joint and not about their own middle.
    for (Transform* upper : {lua, rua})
        addPart(upper, PrimitiveMesh::Capsule, {0, -0.15f, 0}, {0.11f, 0.17f, 0.11f}, look.body);
    for (Transform* lower : {lla, rla})
        addPart(lower, PrimitiveMesh::Capsule, {0, -0.13f, 0}, {0.09f, 0.15f, 0.09f}, look.body);
    for (Transform* hand : {lh, rh})
        addPart(hand, PrimitiveMesh::Sphere, {0, -0.04f, 0}, {0.09f, 0.1f, 0.09f}, look.skin);
    for (Transform* upper : {lul, rul})
        addPart(upper, PrimitiveMesh::Capsule, {0, -0.22f, 0}, {0.15f, 0.23f, 0.15f}, look.legs);
    for (Transform* lower : {lll, rll})
        addPart(lower, PrimitiveMesh::Capsule, {0, -0.22f, 0}, {0.12f, 0.23f, 0.12f}, look.legs);
    for (Transform* foot : {lf, rf})
        addPart(foot, PrimitiveMesh::Box, {0, -0.0f, 0.05f}, {0.12f, 0.1f, 0.26f}, look.legs * 0.6f);
    // Attached last, when the nodes the rig moves are already under the root.
    return engine::HumanoidRig::attach(root);
}

engine::MechRig* RigBodies::mech(engine::GameObject* root, glm::vec4 hull, glm::vec4 trim) {
    Transform* r = root->transform();
    Transform* pelvis = makeBone("pelvis", r, {0, 2.4f, 0});
    Transform* body = makeBone("hull", pelvis, {0, 0.3f, 0});
    Transform* lg = makeBone("leftGun", body, {-1.3f, 0.6f, 0.2f});
    Transform* rg = makeBone("rightGun", body, {1.3f, 0.6f, 0.2f});
    Transform* pod = makeBone("pod", body, {0, 1.35f, -0.3f});
    // The legs hang from the pelvis and not from the hull, so turning the hull carries the guns
    // and pod but leaves the legs where they are.
    Transform* lt = makeBone("leftThigh", pelvis, {-0.7f, 0, 0});
    Transform* ls = makeBone("leftShin", lt, {0, -1.2f, 0});
    Transform* rt = makeBone("rightThigh", pelvis, {0.7f, 0, 0});
    Transform* rs = makeBone("rightShin", rt, {0, -1.2f, 0});
    addPart(pelvis, PrimitiveMesh::Box, {0, 0, 0}, {1.6f, 0.5f, 1.0f}, hull * 0.8f);
    addPart(body, PrimitiveMesh::Box, {0, 0.6f, 0}, {2.0f, 1.2f, 1.6f}, hull);
    addPart(body, PrimitiveMesh::Box, {0, 0.75f, 0.85f}, {1.0f, 0.35f, 0.1f}, trim);
    for (Transform* g : {lg, rg}) {
        addPart(g, PrimitiveMesh::Box, {0, 0, 0}, {0.5f, 0.6f, 0.8f}, hull * 0.9f);
        // The quarter turn about x lays the upright cylinder along z, as a barrel pointing ahead.
        addPart(g, PrimitiveMesh::Cylinder, {0, 0, 0.9f}, {0.22f, 0.6f, 0.22f}, hull * 0.5f, {90, 0, 0});
    }
    addPart(pod, PrimitiveMesh::Box, {0, 0.2f, 0}, {1.1f, 0.45f, 0.8f}, trim * 0.9f);
    for (Transform* t : {lt, rt})
        addPart(t, PrimitiveMesh::Box, {0, -0.6f, 0}, {0.45f, 1.2f, 0.5f}, hull * 0.85f);
    for (Transform* s : {ls, rs}) {
        addPart(s, PrimitiveMesh::Box, {0, -0.55f, 0}, {0.4f, 1.1f, 0.45f}, hull * 0.7f);
        // The foot is a second part of the shin, with no ankle of its own. Its underside is 1.2
        // below the knee, and the knee is at 2.4 - 1.2 = 1.2, so it rests on the ground.
        addPart(s, PrimitiveMesh::Box, {0, -1.1f, 0.15f}, {0.7f, 0.2f, 1.0f}, hull * 0.6f);
    }
    return engine::MechRig::attach(root);
}

// The scale is set on the part's own object and never on the bone, so it cannot stretch the bones
// further down. Two parts on one bone share a name, as the two "hullMesh" objects of the mech do.
engine::GameObject* RigBodies::addPart(Transform* bone, PrimitiveMesh mesh, glm::vec3 offset, glm::vec3 scale,
                                       glm::vec4 color, glm::vec3 euler) {
    auto* go = engine::GameObject::create(bone->gameObject()->name() + "Mesh");
    go->transform()->setParent(bone, false);
    go->transform()->setLocalPosition(offset);
    go->transform()->setLocalEulerAngles(euler);
    go->transform()->setLocalScale(scale);
    go->addComponent<engine::MeshRenderer>(mesh, color);
    return go;
}

// Takes the farthest reach of the mesh bounds from the axle along y or z, then scales it. With
// centre y 0.1, extent y 0.3 and a z reach of 0.35, the result is 0.4, or 0.2 at a scale of 0.5.
// The diagonal is not used because the corners of the box lie outside a round wheel.
float RigBodies::wheelRadius(Transform* wheel) {
    float radius = 0;
    for (engine::MeshRenderer* r : wheel->gameObject()->getComponents<engine::MeshRenderer>()) {
        const engine::MeshData& d = *r->meshData();
        radius = std::max(radius, std::max(std::abs(d.boundsCenter.y) + d.boundsExtents.y,
                                           std::abs(d.boundsCenter.z) + d.boundsExtents.z) *
                                      wheel->localScale().y);
    }
    return radius;
}

engine::WheelSpin* RigBodies::spinWheels(engine::GameObject* model) {
    return engine::WheelSpin::attach(model, [](Transform* wheel) {
        const float r = wheelRadius(wheel);
        // A rolling wheel turns by distance over radius, so 0 would be no usable answer.
        return r > 0 ? r : 0.35f;
    });
}

} // namespace content::common
