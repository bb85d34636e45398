#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// The two halves of the game, each with its own build list of scenes.
enum class FrontEnd {
    Campaign, ///< the police robot's levels and missions
    Garage    ///< cars, robots and arenas bought with coins
};

/// "campaign" or "garage".
std::string_view frontEndName(FrontEnd frontEnd);
/// The front end called `name` ("campaign" or "garage"), or none.
std::optional<FrontEnd> frontEndNamed(std::string_view name);
/// The scene names of a front end in build-index order.
const std::vector<std::string>& sceneNames(FrontEnd frontEnd);
/// Registers the scenes of `frontEnd` in the current world and makes them its build list.
void installFrontEnd(FrontEnd frontEnd);

} // namespace content
