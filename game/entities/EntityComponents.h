#pragma once

namespace ash {
class Resources;
}

namespace Kestrune {

/// Names the layers the ghosts' detectors and the monsters use ("Possessable", "Monsters", "Ghosts").
void SetupEntityLayers();
/// Lets templates name the ghosts, monsters, tags, effects and roster, the detectors, and the engine
/// pieces their templates are built from (animators, world-space panels, virtual cameras); loads flag and
/// icon pictures and animator controllers.
void RegisterEntityTypes(ash::Resources& resources);

}  // namespace Kestrune
