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
/// The front end installed in the current world (the campaign before any is installed).
FrontEnd activeFrontEnd();

/// Preference key under which the front end last played is remembered for the next start.
inline constexpr std::string_view kFrontEndPreference = "FrontEnd";
/// Asks for a clean restart of the engine on `frontEnd` once the current frame has ended.
void requestFrontEndSwitch(FrontEnd frontEnd);
/// The front end asked for since the last call, if any (reading clears the request).
std::optional<FrontEnd> takeFrontEndRequest();

} // namespace content
