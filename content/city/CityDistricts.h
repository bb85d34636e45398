#pragma once
namespace engine {
class Transform;
}

namespace content::city {

struct CityLayout;
struct CitySettings;

/// Grows the land round the blocks under `root`: a fenced scrap yard with scrap piles and a crane to the
/// west, a walled fortress with corner towers to the south, a river with a bridge (blocked by trucks) and
/// an east bank to the east. Widens `layout.min`/`layout.max` to the new land and names the three
/// districts. Call after the harbour is built and before the edges.
void growOuterDistricts(engine::Transform* root, CityLayout& layout, const CitySettings& settings);

/// Names the districts inside the blocks (market square, docks, seafront, ring road, towers, skyline,
/// downtown), each with a start on a road facing it, and sets up the market's stalls under `root` round the
/// crossing north-east of the city's first player spawn (the market's start).
void nameInnerDistricts(engine::Transform* root, CityLayout& layout, const CitySettings& settings);

} // namespace content::city
