#pragma once
#include <initializer_list>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content::city {

struct CityLayout;

/// Closes the city under `parent`: open land round it to the horizon, a wall along the land's west, east
/// and south edges and along both sides of the harbour, a breakwater across the harbour's far end and a
/// railing on the quay, each with an invisible barrier above it that no car, robot or flying bike gets
/// over. `harbour` says whether the city has one (its water then lies beyond `layout.quayEdgeZ`).
void buildCityEdges(engine::Transform* parent, const CityLayout& layout, bool harbour);

/// Watches the player's bodies (every form of each list) in the city under `cityRoot`: one that still
/// falls below the world or sits stuck upside down or outside the walls is put back on the nearest road.
void watchPlayerBodies(engine::GameObject* cityRoot,
                       std::initializer_list<std::vector<engine::Ref<engine::GameObject>>> bodies);

} // namespace content::city
