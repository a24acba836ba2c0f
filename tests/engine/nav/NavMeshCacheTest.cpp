/*
 * Checks when the cache hands back a mesh it already has and when it bakes anew, and that the
 * content hash reacts to geometry and settings. The cache tests compare returned pointers to tell
 * a reused mesh from a new one, and count path corners to tell which level a mesh came from. The
 * hash test then changes one input at a time and expects a value not seen before.
 */
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace ash::test {
namespace {

NavGeometry OpenFloor() {
    NavGeometry g;
    AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
    return g;
}

// Two corners mean a straight walk, so the level was open; more mean that the path bends round the
// obstacle. It is a cheap way to see which geometry a mesh was baked from.
size_t CornersAcross(const NavMesh& mesh) {
    std::vector<glm::vec3> corners;
    EXPECT_EQ(mesh.FindPath({-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, corners), NavPathResult::Complete);
    return corners.size();
}

TEST(NavMeshCacheTest, SameKeyAndContentReuseTheMesh) {
    NavMeshCache cache;
    const auto first = cache.GetOrBake("Maps/Map0", OpenFloor());
    // The geometry is built a second time, so a hit has to come from equal content and not from
    // the same object.
    const auto again = cache.GetOrBake("Maps/Map0", OpenFloor());
    EXPECT_EQ(first, again);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(CornersAcross(*first), 2u);
}

TEST(NavMeshCacheTest, ChangedGeometryBakesAgain) {
    NavMeshCache cache;
    const auto open = cache.GetOrBake("Maps/Map0", OpenFloor());
    const auto blocked = cache.GetOrBake("Maps/Map1", ArenaWithObstacle(0.f));
    EXPECT_NE(open, blocked);
    EXPECT_GT(CornersAcross(*blocked), 2u);
    EXPECT_EQ(cache.GetOrBake("Maps/Map0", OpenFloor()), open) << "the other key keeps its mesh";

    // Same key, edited level: a fresh mesh that reflects the edit; holders of the old one keep theirs.
    const auto edited = cache.GetOrBake("Maps/Map0", ArenaWithObstacle(0.f));
    EXPECT_NE(edited, open);
    EXPECT_GT(CornersAcross(*edited), 2u);
    // The cache has replaced its entry by now, yet the old mesh still answers. The shared pointer
    // keeps it alive, so an agent can finish with it.
    EXPECT_EQ(CornersAcross(*open), 2u);
    // The entry now stands for the edited level, so asking again must not bake a third time.
    EXPECT_EQ(cache.GetOrBake("Maps/Map0", ArenaWithObstacle(0.f)), edited);

    NavBakeSettings wider;
    wider.agentRadius = 1.f;
    // Key and geometry are those of the last call and the radius alone differs, so settings must
    // count as content too.
    const auto rebaked = cache.GetOrBake("Maps/Map0", ArenaWithObstacle(0.f), wider);
    EXPECT_NE(rebaked, edited);
    EXPECT_FLOAT_EQ(rebaked->Settings().agentRadius, 1.f);
    // Four meshes were handed out for two keys. A new bake takes the place of the old one under
    // its key, so repeated edits do not make the cache grow.
    EXPECT_EQ(cache.Size(), 2u);
}

TEST(NavMeshCacheTest, LevelWithoutGroundIsReportedOnce) {
    NavMeshCache cache;
    NavLogRecorder log;
    const auto first = cache.GetOrBake("Maps/Empty", NavGeometry{});
    const auto again = cache.GetOrBake("Maps/Empty", NavGeometry{});
    EXPECT_EQ(first, again);
    EXPECT_TRUE(first->IsEmpty());
    // Two requests and one error: the empty mesh is kept like any other, and the second request
    // neither bakes nor logs again.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(NavMeshCacheTest, ContentHashSeesEveryInput) {
    const NavGeometry base = ArenaWithObstacle(0.f);
    const NavBakeSettings settings;
    const uint64_t baseHash = NavContentHash(base, settings);
    // A separately built but equal arena must hash the same. If addresses or padding bytes got
    // into the hash, the cache would miss at random.
    EXPECT_EQ(NavContentHash(ArenaWithObstacle(0.f), settings), baseHash);

    using Edit = std::function<void(NavGeometry&, NavBakeSettings&)>;
    // Each edit must really change something. The area row needs triangle 3 not to be walkable
    // beforehand, and the winding row needs two different indices, or their hash would equal the
    // base.
    const std::pair<const char*, Edit> edits[] = {
        {"vertex moved a millimetre", [](NavGeometry& g, NavBakeSettings&) { g.vertices[5].x += 1e-3f; }},
        {"area flipped", [](NavGeometry& g, NavBakeSettings&) { g.areas[3] = NavArea::Walkable; }},
        {"winding reversed", [](NavGeometry& g, NavBakeSettings&) { std::swap(g.indices[1], g.indices[2]); }},
        {"triangle added", [](NavGeometry& g, NavBakeSettings&) { g.AddTriangle({}, {}, {}, NavArea::Obstacle); }},
        {"unused vertex added", [](NavGeometry& g, NavBakeSettings&) { g.vertices.push_back({}); }},
        {"agentRadius", [](NavGeometry&, NavBakeSettings& s) { s.agentRadius += 0.1f; }},
        {"agentHeight", [](NavGeometry&, NavBakeSettings& s) { s.agentHeight += 0.1f; }},
        {"maxClimb", [](NavGeometry&, NavBakeSettings& s) { s.maxClimb += 0.1f; }},
        {"maxSlopeDegrees", [](NavGeometry&, NavBakeSettings& s) { s.maxSlopeDegrees += 1.f; }},
        {"cellSize", [](NavGeometry&, NavBakeSettings& s) { s.cellSize += 0.05f; }},
        {"cellHeight", [](NavGeometry&, NavBakeSettings& s) { s.cellHeight += 0.05f; }},
        {"minRegionArea", [](NavGeometry&, NavBakeSettings& s) { s.minRegionArea += 1.f; }},
    };
    // Holds the base and each earlier result, so two edits may not share a hash either: 13
    // distinct values by the end.
    std::vector<uint64_t> seen{baseHash};
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        // Starts again from the base, so edits do not pile up and a failure points to the one
        // input named in the trace.
        NavGeometry g = base;
        NavBakeSettings s = settings;
        edit(g, s);
        const uint64_t h = NavContentHash(g, s);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), h), 0);
        seen.push_back(h);
    }
}

}  // namespace
}  // namespace ash::test
