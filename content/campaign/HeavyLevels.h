#pragma once
#include "content/city/City.h"

namespace content::campaign {

/// Gives the later levels of the scene's level controller the heavy opponents their briefings promise, in
/// their districts and counted with their soldiers: a mech in the scrap yard ("Iron Yard"), anti-aircraft
/// guns on the skyline's towers ("Skyline Defence"), gunboats sailing off the seafront ("Harbour Storm"),
/// mechs downtown and mechs and guns at the fortress. Mechs hunt the player's current form; the guns only
/// the flying bike; the ships the flying bike and the bike on the quay.
void addHeavyOpponents(const city::CityLayout& layout);

} // namespace content::campaign
