/*
 * Bakes arenas, ramps and ledges, then checks the corners, ray hits and snapped points that the
 * queries return. The parameterised fixture bakes the arena at several obstacle angles and
 * measures paths against the obstacle's footprint. Another fixture adds places which cannot be
 * reached and tells partial paths from missing ones. Two more tests cover climbing and snapping to
 * the ground. In the path tests a corner vector is reused from case to case, so a query has to
 * replace what the last one left there.
 */
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ash::test {
namespace {

std::string Describe(const std::vector<glm::vec3>& corners) {
    std::string s;
    for (glm::vec3 c : corners) s += fmt::format("({:.2f},{:.2f},{:.2f}) ", c.x, c.y, c.z);
    return s;
}

// Leaves out height, so a start given at mid-body still compares equal to its corner on the floor.
float Horizontal(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

/// The smallest distance between the walk through `corners` and the footprint, sampled every 2 cm.
float Clearance(const std::vector<glm::vec3>& corners, const Footprint& footprint) {
    // With fewer than two corners the loop does not run and infinity comes back, which passes any
    // minimum. Callers check the number of corners first.
    float clearance = INFINITY;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        // At least one step, or two corners in the same place would divide by zero below. The
        // count is rounded down, so a 0.05 m leg gets two steps of 2.5 cm.
        const int steps = std::max(1, static_cast<int>(glm::distance(corners[i], corners[i + 1]) / 0.02f));
        // Runs up to and including steps, so both corners are sampled. The corners matter most, as
        // a path bends where it is closest to the obstacle.
        for (int k = 0; k <= steps; ++k) {
            const glm::vec3 p = glm::mix(corners[i], corners[i + 1], static_cast<float>(k) / steps);
            clearance = std::min(clearance, footprint.Distance(p));
        }
    }
    return clearance;
}

class ArenaPathTest : public ::testing::TestWithParam<float> {
protected:
    // The arena helper also receives the footprint by pointer, so the tests measure against the
    // very obstacle that was baked at this angle.
    void SetUp() override { mesh = NavMesh::Bake(ArenaWithObstacle(GetParam(), &footprint), {}, "arena"); }

    Footprint footprint{};
    std::shared_ptr<const NavMesh> mesh;
};

TEST_P(ArenaPathTest, WalksAcrossAroundTheObstacle) {
    ASSERT_FALSE(mesh->IsEmpty());
    struct Case {
        glm::vec3 from, to;
    };
    // Each pair lies on opposite sides of the obstacle in the middle, along an axis, a diagonal or
    // a slightly slanted line, so none has a free straight way.
    const Case cases[] = {
        {{-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}},
        {{0.f, 0.f, -8.f}, {0.f, 0.f, 8.f}},
        {{-6.f, 0.f, -6.f}, {6.f, 0.f, 6.f}},
        {{-7.f, 0.f, 1.f}, {7.f, 0.f, -1.5f}},
        // Agent pivots at mid-body are snapped down to the floor.
        {{8.f, 1.f, 0.5f}, {-8.f, 1.f, -0.5f}},
    };
    const float radius = mesh->Settings().agentRadius;
    std::vector<glm::vec3> corners;
    for (const Case& c : cases) {
        // Fatal, because the checks below read the first and last corner.
        ASSERT_EQ(mesh->FindPath(c.from, c.to, corners), NavPathResult::Complete);
        SCOPED_TRACE(Describe(corners));
        ASSERT_GE(corners.size(), 3u) << "a straight line would cross the obstacle";
        EXPECT_LT(Horizontal(corners.front(), c.from), 0.05f);
        EXPECT_LT(Horizontal(corners.back(), c.to), 0.05f);
        // In the last row the ends are given at y = 1; the corners must lie on the floor even so.
        for (glm::vec3 corner : corners) EXPECT_NEAR(corner.y, 0.f, 0.15f);
        // An agent walking the corners never touches the obstacle with its body.
        EXPECT_GT(Clearance(corners, footprint), radius);
    }
}

TEST_P(ArenaPathTest, RaycastStopsAtTheObstacle) {
    struct Case {
        glm::vec3 from, to;
        NavRayStatus status;
    };
    // The first ray passes beside the obstacle and the next two run into it. The fourth leaves the
    // floor, which counts as a wall as well. The last starts at z = 40, outside the 20 m floor, so
    // it has no ground to start from even though it ends inside the arena.
    const Case cases[] = {
        {{-8.f, 0.f, -8.f}, {-8.f, 0.f, 8.f}, NavRayStatus::Clear},
        {{-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, NavRayStatus::Blocked},
        {{0.f, 0.f, 8.f}, {0.f, 0.f, -8.f}, NavRayStatus::Blocked},
        {{-8.f, 0.f, 0.f}, {-30.f, 0.f, 0.f}, NavRayStatus::Blocked},  // runs off the floor's edge
        {{0.f, 0.f, 40.f}, {0.f, 0.f, 0.f}, NavRayStatus::OffMesh},
    };
    for (const Case& c : cases) {
        const NavRayHit hit = mesh->Raycast(c.from, c.to);
        ASSERT_EQ(hit.status, c.status);
        if (c.status == NavRayStatus::Clear) {
            EXPECT_FLOAT_EQ(hit.fraction, 1.f);
            EXPECT_LT(Horizontal(hit.point, c.to), 1e-3f);
        }
        if (c.status == NavRayStatus::Blocked) {
            const glm::vec3 dir = glm::normalize(c.to - c.from);
            EXPECT_GT(hit.fraction, 0.f);
            EXPECT_LT(hit.fraction, 1.f);
            // A negative dot product means the normal points to the side the ray came from. Code
            // that slides along walls would push into them if the sign were turned.
            EXPECT_LT(glm::dot(hit.wallNormal, dir), 0.f) << "the wall faces back along the ray";
            // The hit point itself must be outside the obstacle, so that an agent could stand
            // there.
            EXPECT_GT(footprint.Distance(hit.point), 0.f);
            EXPECT_LT(Horizontal(hit.point, c.from), Horizontal(c.to, c.from));
        }
    }
}

// At 0 degrees the walls run along the axes. At 30 and 45 they cut across grid cells, where the
// eroded border is stepped and clearance is harder to keep. Both tests run at each angle.
INSTANTIATE_TEST_SUITE_P(ObstacleYaw, ArenaPathTest, ::testing::Values(0.f, 30.f, 45.f));

// The arena plus places an agent on the main floor cannot get to.
class UnreachableTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavGeometry g = ArenaWithObstacle(0.f);
        AddFloor(g, {100.f, 0.f, 0.f}, 6.f);                                   // an island far east
        AddWalledRoom(g, {-6.f, 0.f, -6.f}, 3.f, 0.3f, 2.5f);                  // a sealed room with a floor
        AddWalledRoom(g, {6.f, 0.f, -6.f}, 0.6f, 0.6f, 2.5f);                  // a closet too small to stand in
        mesh = NavMesh::Bake(g, {}, "unreachable");
    }
    std::shared_ptr<const NavMesh> mesh;
};

TEST_F(UnreachableTest, ReportsPartialOrNoPath) {
    struct Case {
        const char* what;
        glm::vec3 from, to;
        NavPathResult expect;
    };
    // Partial means that both ends have ground but no connection; NoPath means that one end has no
    // ground near it. That is why the sealed room gives Partial and the closet, too small to stand
    // in, gives NoPath.
    const Case cases[] = {
        {"island", {0.f, 0.f, 8.f}, {100.f, 0.f, 0.f}, NavPathResult::Partial},
        {"island to main floor", {100.f, 0.f, 0.f}, {0.f, 0.f, 8.f}, NavPathResult::Partial},
        {"inside the sealed room", {5.f, 0.f, 5.f}, {-6.f, 0.f, -6.f}, NavPathResult::Partial},
        {"inside the closet", {5.f, 0.f, 5.f}, {6.f, 0.f, -6.f}, NavPathResult::NoPath},
        {"inside the obstacle", {5.f, 0.f, 5.f}, {0.f, 1.f, 0.f}, NavPathResult::NoPath},
        {"high above the floor", {5.f, 0.f, 5.f}, {5.f, 30.f, -5.f}, NavPathResult::NoPath},
        {"start in the void", {0.f, 0.f, 40.f}, {5.f, 0.f, 5.f}, NavPathResult::NoPath},
        {"open floor", {5.f, 0.f, 5.f}, {-8.f, 0.f, 8.f}, NavPathResult::Complete},
        // Ground stops short of walls by the radius; a target leaning on one is still reached.
        {"against the obstacle", {5.f, 0.f, 5.f}, {2.05f, 0.f, 0.f}, NavPathResult::Complete},
    };
    // Begins with a stale corner, and later rows inherit the corners of the row before, so a
    // NoPath result must empty the vector itself.
    std::vector<glm::vec3> corners{{1.f, 2.f, 3.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(mesh->FindPath(c.from, c.to, corners), c.expect) << Describe(corners);
        if (c.expect == NavPathResult::NoPath) {
            EXPECT_TRUE(corners.empty());
            // The checks below read the first and last corner, which an empty vector does not
            // have.
            continue;
        }
        ASSERT_FALSE(corners.empty());
        EXPECT_LT(Horizontal(corners.front(), c.from), 0.05f);
        if (c.expect == NavPathResult::Partial) {
            // A partial path that ended at the target would have the wrong status, so it must stop
            // well short of it.
            EXPECT_GT(Horizontal(corners.back(), c.to), 1.f);
        }
    }
}

TEST_F(UnreachableTest, PartialPathEndsAsCloseAsTheStartsFloorAllows) {
    std::vector<glm::vec3> corners;
    ASSERT_EQ(mesh->FindPath({0.f, 0.f, 8.f}, {100.f, 0.f, 0.f}, corners), NavPathResult::Partial);
    // The floor ends at x = 10 and is eroded by the agent radius (0.6 m in cells).
    EXPECT_GT(corners.back().x, 9.f);
    // Bounded on both sides: the end must be near the eastern edge but not beyond the floor.
    EXPECT_LE(corners.back().x, 10.f);
    // The start is at z = 8 and the island at z = 0, so the walk must also move sideways to the
    // closest point, not just head for the nearest edge.
    EXPECT_NEAR(corners.back().z, 0.f, 0.5f);

    ASSERT_EQ(mesh->FindPath({5.f, 0.f, 5.f}, {-6.f, 0.f, -6.f}, corners), NavPathResult::Partial);
    // The larger of the x and z distances from the room's centre, because being outside on one
    // axis is enough. The walls' outer faces are at 1.5 + 0.3 = 1.8 m.
    EXPECT_GT(glm::max(std::abs(corners.back().x + 6.f), std::abs(corners.back().z + 6.f)), 1.5f + 0.3f)
        << "the partial walk must end outside the room's walls: " << Describe(corners);
}

// A floor, a ramp up to a platform and ledges of several heights beside it.
TEST(NavClimbTest, RampsAndLowStepsAreWalkableHighLedgesAreNot) {
    NavGeometry g;
    AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
    // Ramp from x = 10 (y = 0) to x = 14 (y = 2): about 26.6 degrees.
    const float angle = std::atan2(2.f, 4.f);
    // The ramp is sqrt(4 * 4 + 2 * 2) = sqrt(20), about 4.47 m long, and the quad takes half of
    // that. Centred at (12, 1), its ends then fall on (10, 0) and (14, 2), level with the floor
    // and the platform.
    g.AddQuad({12.f, 1.f, 0.f}, glm::angleAxis(angle, glm::vec3(0.f, 0.f, 1.f)),
              {std::sqrt(20.f) * 0.5f, 2.f}, NavArea::Walkable);
    g.AddBox({17.f, 1.f, 0.f}, kIdentity, {3.f, 1.f, 3.f}, NavArea::Walkable);     // top at y = 2
    g.AddBox({-6.f, 0.15f, 6.f}, kIdentity, {2.f, 0.15f, 2.f}, NavArea::Walkable);  // 0.3 m step
    // The same footprint as the low step, mirrored in z. Height is the difference that matters
    // between the two rows, 0.3 m against 1 m.
    g.AddBox({-6.f, 0.5f, -6.f}, kIdentity, {2.f, 0.5f, 2.f}, NavArea::Walkable);   // 1 m ledge
    const auto mesh = NavMesh::Bake(g, {}, "climb");

    struct Case {
        const char* what;
        glm::vec3 to;
        NavPathResult expect;
        float topY;
    };
    const Case cases[] = {
        {"platform up the ramp", {18.f, 2.f, 0.f}, NavPathResult::Complete, 2.f},
        {"low step", {-6.f, 0.3f, 6.f}, NavPathResult::Complete, 0.3f},
        {"high ledge", {-6.f, 1.f, -6.f}, NavPathResult::Partial, 1.f},
    };
    std::vector<glm::vec3> corners;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ledge's top is ground of its own, just not connected, so the expected result is
        // Partial and not NoPath.
        ASSERT_EQ(mesh->FindPath({0.f, 0.f, 0.f}, c.to, corners), c.expect) << Describe(corners);
        // A partial walk stops at the foot of the ledge.
        EXPECT_NEAR(corners.back().y, c.expect == NavPathResult::Complete ? c.topY : 0.f, 0.2f);
    }
}

TEST(NavNearestPointTest, SnapsOntoTheGround) {
    NavGeometry g;
    AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
    const float angle = std::atan2(2.f, 4.f);
    g.AddQuad({12.f, 1.f, 0.f}, glm::angleAxis(angle, glm::vec3(0.f, 0.f, 1.f)),
              {std::sqrt(20.f) * 0.5f, 2.f}, NavArea::Walkable);
    const auto mesh = NavMesh::Bake(g, {}, "nearest");
    // Half sizes: around z = 10.5 this box covers 9.5 to 11.5, and the doubled one 8.5 to 12.5.
    const glm::vec3 box(1.f, 2.f, 1.f);

    struct Case {
        const char* what;
        glm::vec3 p, extents;
        bool found;
        glm::vec3 expect;
        float tolerance;
    };
    // The ground ends near z = 9.2, so from z = 10.5 the doubled box reaches it and the plain one,
    // starting at 9.5, does not. On the ramp, x = 12 is halfway up, so the point drops from 1.8 to
    // the surface at y = 1.
    const Case cases[] = {
        {"above the floor", {3.f, 1.5f, 3.f}, box, true, {3.f, 0.f, 3.f}, 0.1f},
        {"under the floor", {-4.f, -0.4f, 2.f}, box, true, {-4.f, 0.f, 2.f}, 0.1f},
        {"on the ramp", {12.f, 1.8f, 0.f}, box, true, {12.f, 1.f, 0.f}, 0.2f},
        // The floor's edge loses its last cell to the ledge filter, then the radius: 10 - 0.2 - 0.6.
        {"beyond the edge", {0.f, 0.f, 10.5f}, box * 2.f, true, {0.f, 0.f, 9.2f}, 0.11f},
        // Ground near the search box but not inside it is not an answer.
        {"beside the search box", {0.f, 0.f, 10.5f}, {1.f, 2.f, 1.f}, false, {}, 0.f},
        {"outside the search box", {0.f, 0.f, 13.f}, box, false, {}, 0.f},
        {"negative extents count as their size", {3.f, 1.5f, 3.f}, -box, true, {3.f, 0.f, 3.f}, 0.1f},
        {"not a number", {NAN, 0.f, 0.f}, box, false, {}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<glm::vec3> p = mesh->NearestPoint(c.p, c.extents);
        // Fatal, so a missing point is never dereferenced below.
        ASSERT_EQ(p.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_NEAR(p->x, c.expect.x, c.tolerance);
        EXPECT_NEAR(p->y, c.expect.y, c.tolerance);
        EXPECT_NEAR(p->z, c.expect.z, c.tolerance);
    }
}

}  // namespace
}  // namespace ash::test
