#pragma once
#include <string>
#include <vector>

#include "engine/core/Prefab.h"

namespace content::campaign {

/// The kinds of display model on the menu's stands.
enum class DisplayKind { Robot, Bike };

/// The display names of the campaign's robots and bikes, in registry order.
const std::vector<std::string>& displayNames(DisplayKind kind);

/// The display model of robot or bike `index` as a template named after it: the one place that decides
/// what stands on the menu's turntables.
engine::Prefab displayModel(DisplayKind kind, int index);

/// Registers every robot under "Shop/Characters/<name>" and every bike under "Shop/Bikes/<name>".
void registerDisplayModels();

} // namespace content::campaign
