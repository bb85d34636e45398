#pragma once
// Small scenes for the opponent tests: a soldier body that fires when told, targets that keep what they
// are sent, and the level flow as a kill counter.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/Enemy.h"
#include "game/gameplay/GamePlayHandler.h"

namespace ai_test {

/// A soldier body that sets itself up like the concrete soldiers and fires whenever `trigger` is set.
class TestSoldier : public game::Enemy {
public:
    bool trigger = false;

protected:
    void start() override {
        Init();
        SetUpAi();
    }
    void update() override {
        if (trigger) Attack();
    }
};

/// Keeps every "ApplyDamage" its object is sent.
class DamageLog : public engine::Behaviour {
public:
    std::vector<int> applied;

protected:
    void awake() override {
        answerInt("ApplyDamage", [this](int v) { applied.push_back(v); });
    }
};

/// A standing body 1.8 m tall at `at`, tagged `tag`.
inline engine::GameObject* standingBody(const std::string& name, glm::vec3 at, const std::string& tag) {
    auto* go = engine::GameObject::create(name);
    go->setTag(tag);
    go->transform()->setPosition(at);
    auto* cap = go->addComponent<engine::CapsuleCollider>();
    cap->setRadius(0.4f);
    cap->setHeight(1.8f);
    cap->setCenter({0, 0.9f, 0});
    go->addComponent<engine::Rigidbody>()->setIsKinematic(true);
    return go;
}

/// A soldier body at `at` facing +z with one muzzle (and spawn point) per entry of `muzzles` (local
/// positions); its shots go at `target`.
inline TestSoldier* soldierAt(glm::vec3 at, engine::Transform* target,
                              std::vector<glm::vec3> muzzles = {{0.2f, 1.4f, 0.6f}}) {
    auto* go = standingBody("Enemy1", at, "Enemy");
    auto* s = go->addComponent<TestSoldier>();
    s->animType = game::AnimationType::Generic;
    s->target = target;
    for (std::size_t i = 0; i < muzzles.size(); ++i) {
        auto* m = engine::GameObject::create("muzzle" + std::to_string(i));
        m->transform()->setParent(go->transform(), false);
        m->transform()->setLocalPosition(muzzles[i]);
        s->muzzleFlash.push_back(m->transform());
        s->bulletSpwnPoint.push_back(m->transform());
    }
    return s;
}

/// The level flow, held back from running a level: it only counts the kills reported to it.
inline game::GamePlayHandler* killCounter(int enemies) {
    auto* go = engine::GameObject::create("GamePlayHandler");
    auto* h = go->addComponent<game::GamePlayHandler>();
    h->setEnabled(false);
    h->totalEnemies = h->remaningEnemies = enemies;
    return h;
}

} // namespace ai_test
