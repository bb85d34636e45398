#pragma once
#include <cstdint>

namespace content::sandbox {

/// Name of the sandbox scene.
inline constexpr const char* kSandboxScene = "Sandbox";

/// What the sandbox holds.
struct SandboxSettings {
    int walkers = 50;       ///< humanoids walking to random reachable destinations
    int crates = 20;        ///< physics crates stacked on the main avenue
    bool camera = true;     ///< a free camera and the city's lighting
    std::uint64_t seed = 7; ///< seed of the city
};

/// Builds the sandbox into the scene being built: the city, walkers, crates and (optionally) the camera.
void buildSandbox(const SandboxSettings& settings = {});
/// Registers the sandbox scene under `kSandboxScene` in the running world.
void registerSandboxScene();

} // namespace content::sandbox
