// The arenas as committed: every hazard kind stands in at least two normal arenas, parachutes come only in
// the later ones, and every hazard's references (flames, paths, canopies) resolve.
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/Node.h"
#include "game/core/GameTypes.h"
#include "game/hazards/AutoRotatePhysics.h"
#include "game/hazards/Elevator.h"
#include "game/hazards/FlameTurret.h"
#include "game/hazards/Parachute.h"
#include "game/hazards/Wall.h"
#include "game/hazards/Whirlwind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

// Arenas are numbered from zero, so the test below loads Maps/Map0 through Maps/Map9.
constexpr int kNormalMaps = 10;
/// Parachutes belong to the later arenas, never the first ones a new player meets.
constexpr int kFirstDropMap = 5;

template <class T>
std::vector<T*> All(const ash::Node& root) {
    // The tree owns the components, so the returned pointers are good while the template holding
    // that tree stays loaded.
    std::vector<T*> found;
    root.FindAllInSubtree(found, true);
    return found;
}

TEST(LevelHazards, EveryKindStandsInAtLeastTwoArenasAndItsReferencesResolve) {
    ash::Resources resources;
    RegisterGameTypes(resources);
    // Counts arenas per kind, not hazards. Reading a kind that was found nowhere creates an entry
    // of 0, which then fails the check for two.
    std::map<std::string, int> arenas;
    for (int n = 0; n < kNormalMaps; ++n) {
        const std::string path = "Maps/Map" + std::to_string(n);
        auto level = resources.Load<ash::Template>(path);
        ASSERT_TRUE(level) << path;
        const ash::Node& root = level->Root();
        // Adds at most one per arena: three turrets in Map2 raise the FlameTurret entry by 1, so a
        // second arena is still needed to reach 2.
        auto count = [&](const char* kind, size_t found) {
            if (found > 0) ++arenas[kind];
        };
        for (FlameTurret* turret : All<FlameTurret>(root)) EXPECT_TRUE(turret->flame) << path;
        for (Whirlwind* wind : All<Whirlwind>(root)) {
            // Asserted because the next line dereferences the path; a missing one ends the whole
            // test, later arenas included.
            ASSERT_TRUE(wind->_path) << path;
            EXPECT_GE(wind->_path->ChildCount(), 3u) << path;
            EXPECT_GT(wind->_speed, 0.f) << path;
        }
        for (Parachute* chute : All<Parachute>(root)) {
            EXPECT_TRUE(chute->parachute) << path;
            // With n counted from 0, a parachute in any of Map0 to Map4 fails here.
            EXPECT_GE(n, kFirstDropMap) << path << " drops monsters too early in the game";
        }
        count("FlameTurret", All<FlameTurret>(root).size());
        count("Whirlwind", All<Whirlwind>(root).size());
        count("Elevator", All<Elevator>(root).size());
        count("Wall", All<Wall>(root).size());
        count("Parachute", All<Parachute>(root).size());
        count("AutoRotatePhysics", All<AutoRotatePhysics>(root).size());
    }
    for (const char* kind : {"FlameTurret", "Whirlwind", "Elevator", "Wall", "Parachute", "AutoRotatePhysics"})
        EXPECT_GE(arenas[kind], 2) << kind;
    // Read after the loop so that it covers the loading of all ten arenas.
    EXPECT_EQ(resources.ErrorCount(), 0u);
}

}  // namespace
}  // namespace Kestrune::test
