#pragma once
#include <string>
#include <string_view>

namespace Kestrune {

class VXBehaviour;

/// Where an authored component sits, for messages: the level file it came from (when it belongs to the level
/// being played) and the path of node names from the level's root, "Maps/Map3.json: Props/FlameTurret0".
std::string AuthoredPlace(const VXBehaviour& component);

/// Reports a value a hazard cannot work with, "Maps/Map3.json: Props/FlameTurret0: FlameTurret.fireRate: must
/// be more than 0 seconds; the hazard is disabled", and disables the component. Never throws, never stops the
/// level: the rest of the arena plays on.
void DisableHazard(VXBehaviour& hazard, std::string_view type, std::string_view field, std::string_view problem);

/// The same message for a value the hazard can live without (it carries on with a safe fallback).
void WarnHazard(const VXBehaviour& hazard, std::string_view type, std::string_view field, std::string_view problem);

}  // namespace Kestrune
