#include "tests/game/core/GameTestSupport.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/core/GameServices.h"
#include "game/core/GameTypes.h"
#include "game/core/KillZone.h"
#include "game/core/LevelGeometry.h"
#include "game/core/Map.h"
#include "game/core/VxExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

std::vector<std::string> AllLevels() {
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) paths.push_back("Maps/Map" + std::to_string(i));
    for (int i = 0; i < 3; ++i) paths.push_back("BossMaps/Map" + std::to_string(i));
    return paths;
}

class LevelsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        RegisterGameTypes(resources);
        prefs.Wire(InstallGameContext(app.GetScene()));
    }

    PrefsScope prefs;
    ash::Application app;
    ash::Resources resources{app};
};

// Every authored arena loads cleanly, has its spawn points and monster spots, a kill zone under its edges,
// and ground the navigation bake connects from the player's spawn point to every spot.
TEST_P(LevelsTest, ArenaIsCompleteAndWalkable) {
    const size_t errorsBefore = resources.ErrorCount();
    auto level = resources.Load<ash::Template>(GetParam());
    ASSERT_TRUE(level);
    EXPECT_EQ(resources.ErrorCount(), errorsBefore) << "the file loads without a reported problem";

    ash::Node* instance = app.GetScene().Instantiate(level->Root());
    const Map* map = instance->GetComponent<Map>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->spawnPoint != nullptr);
    ASSERT_TRUE(map->bonusSpawnPoint != nullptr);
    EXPECT_TRUE(map->spawnPoint->IsChildOf(*instance));

    const ash::Node* spots = VxSceneObjectExtensions::FindChild(*instance, "MonsterSpots");
    ASSERT_NE(spots, nullptr);
    EXPECT_GE(spots->ChildCount(), 5u);

    const ash::Node* zone = VxSceneObjectExtensions::FindChildRecursive(*instance, "KillZone");
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(zone->GetComponent<KillZone>(), nullptr);
    const auto* trigger = zone->GetComponent<ash::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_LT(trigger->Bounds().max.y, -1.f) << "below the ground";
    // A body squeezed through a floor must land in it, not walk on beneath the arena where nothing reaches it.
    EXPECT_GT(trigger->Bounds().max.y, -2.f) << "right under the floor slabs";
    // A ghost thrown out of a body that sank past the zone's top must still be inside it, not float beneath.
    EXPECT_LT(trigger->Bounds().min.y, -60.f) << "reaches far below the arena";

    const auto mesh = ash::NavMesh::Bake(LevelGeometry::Collect(*instance), {}, GetParam());
    ASSERT_FALSE(mesh->IsEmpty());
    std::vector<glm::vec3> corners;
    const glm::vec3 start = map->spawnPoint->Position();
    EXPECT_EQ(mesh->FindPath(start, map->bonusSpawnPoint->Position(), corners), ash::NavPathResult::Complete);
    for (size_t i = 0; i < spots->ChildCount(); ++i) {
        const ash::Node* spot = spots->Child(i);
        EXPECT_EQ(mesh->FindPath(start, spot->Position(), corners), ash::NavPathResult::Complete) << spot->Name();
    }
}

// A body tossed onto a wall or a pillar (by a whirlwind, a blast, a flight that ends there) would rest where
// no path reaches, and a rival resting there holds the level until the watchdog: nothing may rest on a top.
TEST_P(LevelsTest, NoWallOrPillarTopHoldsABody) {
    ash::PhysicsWorld& world = ash::PhysicsWorld::Install(app.GetScene());
    auto level = resources.Load<ash::Template>(GetParam());
    ASSERT_TRUE(level);
    ash::Node* instance = app.GetScene().Instantiate(level->Root());
    const ash::Node* geometry = VxSceneObjectExtensions::FindChild(*instance, "Geometry");
    ASSERT_NE(geometry, nullptr);
    int tops = 0;
    for (size_t i = 0; i < geometry->ChildCount(); ++i) {
        const ash::Node* block = geometry->Child(i);
        if (!block->Name().starts_with("Wall") && !block->Name().starts_with("Pillar")) continue;
        ++tops;
        const glm::vec3 at = block->Position();
        ash::RaycastHit hit;
        ASSERT_TRUE(world.Raycast({at.x, 40.f, at.z}, {0.f, -1.f, 0.f}, 80.f, hit)) << block->Name();
        EXPECT_GE(hit.point.y, 10.f) << block->Name() << " has a top a body can rest on";
    }
    EXPECT_GT(tops, 0);
}

INSTANTIATE_TEST_SUITE_P(AuthoredArenas, LevelsTest, ::testing::ValuesIn(AllLevels()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '/');
                             return name;
                         });

}  // namespace
}  // namespace Kestrune::test
