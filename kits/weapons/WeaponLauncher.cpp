/*
 * Launches projectiles from weapon slots, each held back by its own countdown in wait_. update()
 * runs the countdowns down to zero; launchWeapon() refuses a slot until then, restarts its wait
 * and gives the new projectile its velocity and owner.
 */
#include "kits/weapons/WeaponLauncher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "kits/weapons/Projectile.h"

namespace kits::weapons {

void WeaponLauncher::update() {
    const float dt = engine::Time::deltaTime();
    for (float& w : wait_)
        w = std::max(0.f, w - dt);
}

engine::GameObject* WeaponLauncher::launchWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    // Slots added since the last call start at zero, ready to fire.
    wait_.resize(slots.size(), 0.f);
    float& wait = wait_[static_cast<std::size_t>(index)];
    const WeaponSlot& slot = slots[static_cast<std::size_t>(index)];
    if (wait > 0 || !slot.projectile.valid()) return nullptr;
    // A rate of 4 waits 0.25 s; the floor of 0.1 keeps a zero rate from dividing by zero and
    // limits the wait to 10 s.
    wait = 1.f / std::max(0.1f, slot.fireRate);
    engine::Transform* m = slot.muzzle ? slot.muzzle.get() : transform();
    engine::GameObject* p = engine::instantiate(slot.projectile, m->position(), m->rotation());
    if (!p) return nullptr;
    ++launches_;
    glm::vec3 carried(0.f);
    if (auto* rb = getComponent<engine::Rigidbody>()) carried = rb->velocity();
    if (auto* proj = p->getComponent<Projectile>()) {
        proj->velocity = m->forward() * slot.speed + carried;
        proj->owner = transform()->root();
    }
    if (onLaunch) onLaunch(p);
    return p;
}

} // namespace kits::weapons
