#include "engine/render/Light.h"

#include "engine/core/ClassWide.h"
#include "engine/core/EnabledRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

glm::vec3 Light::direction() const {
    return glm::normalize(transform()->forward());
}

namespace {
// the lights that are enabled and active, kept as they change: the renderer asks for the main one every frame
EnabledRegistry<Light>& lights() {
    static ClassWide<EnabledRegistry<Light>> registry;
    return registry.get();
}
} // namespace

void Light::onEnable() {
    lights().add(this);
}

void Light::onDisable() {
    lights().remove(this);
}

Light* Light::main() {
    if (!World::current()) return nullptr;
    return lights().findFirst([](Light* l) { return !l->cameraOwned_; });
}

RenderSettings& RenderSettings::current() {
    static ClassWide<RenderSettings> settings;
    return settings.get();
}

} // namespace engine
