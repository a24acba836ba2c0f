/*
 * Bakes levels that are empty, unusable or partly broken and checks both the mesh and the logged
 * errors. The first test edits a fresh geometry and settings pair for each table row, bakes it
 * under a level name, then runs path, nearest point and ray queries on the empty result. The
 * second mixes bad triangles into a good arena and expects the rest to bake. The third keeps the
 * mesh good and feeds non-finite numbers to the queries. A log recorder has to exist before the
 * bake whose messages it is asked about.
 */
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ash::test {
namespace {

// Levels an agent cannot stand anywhere in: each bakes an empty mesh, says why, and answers every query
// with "nothing" instead of crashing.
TEST(NavBakeFailureTest, LevelsWithoutGroundGiveAnEmptyMesh) {
    struct Case {
        const char* what;
        // Edits a default geometry and default settings in place, so a row states just what makes
        // its level unusable.
        std::function<void(NavGeometry&, NavBakeSettings&)> build;
        const char* logged;
    };
    const Case cases[] = {
        {"empty geometry", [](NavGeometry&, NavBakeSettings&) {}, "no walkable ground"},
        {"only obstacles",
         [](NavGeometry& g, NavBakeSettings&) {
             g.AddBox({0.f, 1.f, 0.f}, kIdentity, {5.f, 1.f, 5.f}, NavArea::Obstacle);
             // This quad is flat and faces up, so nothing but its Obstacle area keeps it from
             // being ground.
             g.AddQuad({0.f, 0.f, 0.f}, kIdentity, {10.f, 10.f}, NavArea::Obstacle);
         },
         "no walkable ground"},
        {"only steep slopes",
         [](NavGeometry& g, NavBakeSettings&) {
             // x * 12 gives -60 and 60 degrees, one slope leaning each way, so the slope limit has
             // to hold for both directions of tilt.
             for (float x : {-5.f, 5.f})
                 g.AddQuad({x, 2.f, 0.f}, glm::angleAxis(glm::radians(x * 12.f), glm::vec3(0.f, 0.f, 1.f)),
                           {3.f, 5.f}, NavArea::Walkable);
         },
         "no walkable ground left"},
        {"floor wound upside down",
         [](NavGeometry& g, NavBakeSettings&) {
             // Half a turn about X leaves the quad flat but points its normal down. A slope test
             // that ignored the sign of the normal would accept it.
             g.AddQuad({0.f, 0.f, 0.f}, glm::angleAxis(glm::pi<float>(), glm::vec3(1.f, 0.f, 0.f)), {10.f, 10.f},
                       NavArea::Walkable);
         },
         "no walkable ground left"},
        {"ceiling lower than the agent",
         [](NavGeometry& g, NavBakeSettings&) {
             AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
             // The slab's underside is at 1.5 - 0.25 = 1.25 m and it reaches 12 m from the centre,
             // past the floor's 10 m, so no strip of open floor is left. It is an Obstacle because
             // a walkable top at 1.75 m would itself be ground.
             g.AddBox({0.f, 1.5f, 0.f}, kIdentity, {12.f, 0.25f, 12.f}, NavArea::Obstacle);
         },
         "no walkable ground left"},
        {"areas missing",
         [](NavGeometry& g, NavBakeSettings&) {
             AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
             // The two floor triangles remain without an area each, so the bake has to compare the
             // array lengths before it reads an area.
             g.areas.clear();
         },
         "areas holds 0 entries for 2 triangles"},
        {"every index out of range",
         [](NavGeometry& g, NavBakeSettings&) {
             AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
             // Every index of the floor moves past the end of its vertices, so both triangles go
             // and nothing is left to bake.
             for (uint32_t& i : g.indices) i += 100;
         },
         "2 triangles dropped"},
        {"cell size zero",
         [](NavGeometry& g, NavBakeSettings& s) {
             AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
             s.cellSize = 0.f;
         },
         "unusable bake settings"},
        {"radius not a number",
         [](NavGeometry& g, NavBakeSettings& s) {
             AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
             // NaN makes every ordered comparison false, so a range check written as "reject if
             // radius < 0" would let it through.
             s.agentRadius = NAN;
         },
         "unusable bake settings"},
        {"slope of 90 degrees",
         [](NavGeometry& g, NavBakeSettings& s) {
             AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
             s.maxSlopeDegrees = 90.f;
         },
         "unusable bake settings"},
        {"level too large for one mesh",
         [](NavGeometry& g, NavBakeSettings&) { AddFloor(g, {0.f, 0.f, 0.f}, 5000.f); }, "too large"},
        {"level too tall for one mesh",
         [](NavGeometry& g, NavBakeSettings&) {
             AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
             // The box spans y = 0 to 1200 above a small floor, so the height alone makes this
             // level too large.
             g.AddBox({0.f, 600.f, 0.f}, kIdentity, {1.f, 600.f, 1.f}, NavArea::Obstacle);
         },
         "too large"},
    };
    std::vector<glm::vec3> corners;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGeometry g;
        NavBakeSettings settings;
        c.build(g, settings);
        // Created after the level is built and before the bake, and anew for each row, so an error
        // from an earlier row cannot satisfy this one.
        NavLogRecorder log;
        const auto mesh = NavMesh::Bake(g, settings, "Maps/Broken");
        // A failed bake still returns an object. The assertion is fatal because the next lines
        // dereference it.
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->IsEmpty());
        EXPECT_EQ(mesh->PolygonCount(), 0);
        EXPECT_TRUE(log.AnyErrorContains(c.logged)) << (log.Errors().empty() ? "" : log.Errors().front());
        EXPECT_TRUE(log.AnyErrorContains("Maps/Broken")) << "the message names the level";

        // A stale corner goes in first, so the check for an empty vector proves that a failed
        // query clears its output.
        corners = {{1.f, 1.f, 1.f}};
        EXPECT_EQ(mesh->FindPath({0.f, 0.f, 0.f}, {5.f, 0.f, 5.f}, corners), NavPathResult::NoPath);
        EXPECT_TRUE(corners.empty());
        // The search box is far larger than most of these levels, so finding nothing cannot be put
        // down to a box that was too small.
        EXPECT_FALSE(mesh->NearestPoint({0.f, 0.f, 0.f}, {50.f, 50.f, 50.f}).has_value());
        EXPECT_EQ(mesh->Raycast({0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}).status, NavRayStatus::OffMesh);
    }
}

// Broken triangles are dropped and reported; the rest of the level still bakes.
TEST(NavBakeFailureTest, BrokenTrianglesAreDroppedNotFatal) {
    NavGeometry g = ArenaWithObstacle(0.f);
    // Taken before the push below, so it is also the index which the NaN vertex is about to get.
    const auto count = static_cast<uint32_t>(g.vertices.size());
    g.vertices.push_back({NAN, 0.f, 0.f});
    // The first new triangle uses an index that is in range but leads to the NaN vertex; the
    // second points 40 past that vertex, outside the array. Both kinds must be caught.
    g.indices.insert(g.indices.end(), {0, 1, count, 0, 1, count + 40});
    g.areas.insert(g.areas.end(), {NavArea::Walkable, NavArea::Walkable});
    g.indices.push_back(0);  // a stray index that makes no triangle

    NavLogRecorder log;
    const auto mesh = NavMesh::Bake(g, {}, "Maps/Patchy");
    EXPECT_FALSE(mesh->IsEmpty());
    // Triangles are counted from 0, so number 14 is the first one appended after the arena's own
    // 14. The stray index is reported separately and does not add to the two.
    EXPECT_TRUE(log.AnyErrorContains("2 triangles dropped (first: triangle 14)"));
    EXPECT_TRUE(log.AnyErrorContains("not a multiple of 3"));
    std::vector<glm::vec3> corners;
    // Crossing the arena shows that the good triangles kept their vertices and areas when the bad
    // ones were dropped.
    EXPECT_EQ(mesh->FindPath({-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, corners), NavPathResult::Complete);
}

// The mesh is good here, so a failure result can come only from the arguments. The bad value sits
// in the start, the end or the extents, and on different axes, so checking one point or one axis
// is not enough.
TEST(NavBakeFailureTest, QueriesRejectNonFiniteInput) {
    const auto mesh = NavMesh::Bake(ArenaWithObstacle(0.f));
    std::vector<glm::vec3> corners;
    EXPECT_EQ(mesh->FindPath({NAN, 0.f, 0.f}, {8.f, 0.f, 0.f}, corners), NavPathResult::NoPath);
    EXPECT_EQ(mesh->FindPath({-8.f, 0.f, 0.f}, {8.f, INFINITY, 0.f}, corners), NavPathResult::NoPath);
    EXPECT_EQ(mesh->Raycast({-8.f, 0.f, 0.f}, {NAN, 0.f, 0.f}).status, NavRayStatus::OffMesh);
    EXPECT_FALSE(mesh->NearestPoint({0.f, 0.f, 8.f}, {1.f, NAN, 1.f}).has_value());
}

}  // namespace
}  // namespace ash::test
