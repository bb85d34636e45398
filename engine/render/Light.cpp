/*
 * Finds the scene's main light by a fresh search on each call and keeps the lighting settings in
 * one shared holder.
 */
#include "engine/render/Light.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

glm::vec3 Light::direction() const {
    return glm::normalize(transform()->forward());
}

Light* Light::main() {
    // Without a current world the answer is null, so callers must check it.
    if (!World::current()) return nullptr;
    for (Light* l : World::get().findObjectsOfType<Light>())
        if (l->enabled() && !l->cameraOwned_) return l;
    return nullptr;
}

RenderSettings& RenderSettings::current() {
    static ClassWide<RenderSettings> settings;
    return settings.get();
}

} // namespace engine
