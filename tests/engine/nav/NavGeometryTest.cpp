/*
 * Checks the helpers that turn boxes, quads, capsules and meshes into triangles, above all the
 * direction each face looks in. The tests rebuild normals and centroids from the index and vertex
 * arrays, so they test the data as a bake would read it. Later tests cover mirrored transforms,
 * the offset given to indices when geometry is added to geometry, and indices that are out of
 * range.
 */
#include "engine/nav/NavGeometry.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace ash::test {
namespace {

// Goes through the index array, three entries per triangle, and checks nothing: k must be 0 to 2
// and the index must be in range.
glm::vec3 Corner(const NavGeometry& g, size_t triangle, int k) { return g.vertices[g.indices[triangle * 3 + k]]; }
// The order of the corners gives the sign, so swapping two of them flips the result. A triangle
// without area has a zero cross product and yields NaN, which makes a greater-than check fail.
glm::vec3 Normal(const NavGeometry& g, size_t t) {
    return glm::normalize(glm::cross(Corner(g, t, 1) - Corner(g, t, 0), Corner(g, t, 2) - Corner(g, t, 0)));
}
glm::vec3 Centroid(const NavGeometry& g, size_t t) {
    return (Corner(g, t, 0) + Corner(g, t, 1) + Corner(g, t, 2)) / 3.f;
}

// The bake's slope test reads the winding, so a helper that winds a face inwards silently loses ground.
TEST(NavGeometryTest, BoxesFaceOutwardsAndQuadsFaceUp) {
    struct Case {
        glm::vec3 center;
        glm::quat rotation;
        glm::vec3 halfExtents;
    };
    const Case boxes[] = {
        {{0.f, 1.f, 0.f}, kIdentity, {2.f, 1.f, 3.f}},
        {{5.f, -2.f, 7.f}, Yaw(37.f), {0.5f, 2.f, 1.f}},
        {{-3.f, 0.f, 1.f}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.f, 2.f, 3.f))), {1.f, 1.f, 0.25f}},
    };
    for (const Case& c : boxes) {
        NavGeometry g;
        g.AddBox(c.center, c.rotation, c.halfExtents, NavArea::Walkable);
        ASSERT_EQ(g.TriangleCount(), 12u);
        ASSERT_EQ(g.areas.size(), 12u);
        int upward = 0;
        for (size_t t = 0; t < g.TriangleCount(); ++t) {
            // A box is convex, so the way from its centre to a face's centroid leads outwards, and
            // an outward normal has a positive dot product with it.
            EXPECT_GT(glm::dot(Normal(g, t), glm::normalize(Centroid(g, t) - c.center)), 0.f) << "triangle " << t;
            // Measured against the box's own up axis, not the world's, so the count also holds for
            // tilted boxes. The other five faces give 0 or -1.
            upward += glm::dot(Normal(g, t), c.rotation * glm::vec3(0.f, 1.f, 0.f)) > 0.99f;
        }
        EXPECT_EQ(upward, 2) << "exactly the top face looks along the box's up";
        for (glm::vec3 v : g.vertices) {
            // Undoes the placement, which leaves plus or minus the half extent on each axis.
            // Taking the absolute value accepts any of the eight corners.
            const glm::vec3 local = glm::inverse(c.rotation) * (v - c.center);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::abs(local[k]), c.halfExtents[k], 1e-4f);
        }
    }

    NavGeometry quad;
    quad.AddQuad({1.f, 2.f, 3.f}, Yaw(20.f), {4.f, 1.f}, NavArea::Walkable);
    ASSERT_EQ(quad.TriangleCount(), 2u);
    // Yaw turns the quad about the vertical, so both triangles still face straight up and the
    // height stays exactly 2.
    for (size_t t = 0; t < 2; ++t) EXPECT_GT(Normal(quad, t).y, 0.999f);
    for (glm::vec3 v : quad.vertices) EXPECT_FLOAT_EQ(v.y, 2.f);
}

TEST(NavGeometryTest, CapsulesAndSpheresAreClosedOutwardShells) {
    struct Case {
        glm::vec3 center;
        glm::quat rotation;
        float radius, halfLength;
    };
    const Case cases[] = {
        {{0.f, 1.f, 0.f}, kIdentity, 0.5f, 0.f},
        {{3.f, 2.f, -1.f}, kIdentity, 0.4f, 1.2f},
        {{-2.f, 0.5f, 4.f}, glm::angleAxis(1.2f, glm::normalize(glm::vec3(1.f, 0.f, 1.f))), 0.5f, 2.f},
    };
    for (const Case& c : cases) {
        NavGeometry g;
        g.AddCapsule(c.center, c.rotation, c.radius, c.halfLength, NavArea::Obstacle);
        ASSERT_GT(g.TriangleCount(), 0u);
        ASSERT_EQ(g.areas.size(), g.TriangleCount());
        const glm::vec3 axis = c.rotation * glm::vec3(0.f, 1.f, 0.f);
        // The closest point on the capsule's inner segment. The projection is clamped, so points
        // on a cap measure from the segment's end. With halfLength 0 it is the centre, and the
        // same checks then serve for a sphere.
        auto axisPoint = [&](glm::vec3 p) {
            return c.center + axis * glm::clamp(glm::dot(p - c.center, axis), -c.halfLength, c.halfLength);
        };
        float top = -INFINITY;
        for (size_t t = 0; t < g.TriangleCount(); ++t) {
            const glm::vec3 centroid = Centroid(g, t);
            // The reference is the nearest axis point and not the centre, because that is the
            // direction in which the surface of a long capsule faces.
            EXPECT_GT(glm::dot(Normal(g, t), centroid - axisPoint(centroid)), 0.f) << "triangle " << t;
        }
        for (glm::vec3 v : g.vertices) {
            EXPECT_NEAR(glm::distance(v, axisPoint(v)), c.radius, 1e-4f);
            top = std::max(top, glm::dot(v - c.center, axis));
        }
        // The distance check above would also pass with both caps missing. This one needs a vertex
        // at the very tip, for example 1.2 + 0.4 = 1.6 from the centre.
        EXPECT_NEAR(top, c.halfLength + c.radius, 1e-4f);
    }
    NavGeometry none;
    // A capsule with no radius adds nothing at all, even though its length is not zero.
    none.AddCapsule({}, kIdentity, 0.f, 1.f);
    EXPECT_TRUE(none.Empty());
}

TEST(NavGeometryTest, AddMeshTransformsAndKeepsFacingUnderMirroring) {
    const glm::vec3 vertices[] = {{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}};  // faces +Y
    const uint32_t indices[] = {0, 1, 2, 7};  // a trailing index that makes no triangle
    struct Case {
        const char* what;
        glm::mat4 toWorld;
    };
    // One negative scale turns the winding over and must be undone; two cancel out and must be
    // left alone. Flipping on the sign of a single axis would break the last row.
    const Case cases[] = {
        {"moved", glm::translate(glm::mat4(1.f), {5.f, 1.f, 0.f})},
        {"mirrored in X", glm::scale(glm::mat4(1.f), {-1.f, 1.f, 1.f})},
        {"mirrored twice", glm::scale(glm::mat4(1.f), {-1.f, 1.f, -1.f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGeometry g;
        g.AddTriangle({}, {}, {}, NavArea::Obstacle);  // so the mesh's indices must be offset
        g.AddMesh(vertices, indices, c.toWorld, NavArea::Walkable);
        // One triangle from the line before and one from the mesh; the leftover index 7 makes none
        // and is not read as a vertex.
        ASSERT_EQ(g.TriangleCount(), 2u);
        EXPECT_EQ(g.areas.back(), NavArea::Walkable);
        // Triangle 1 is the one from the mesh. Triangle 0 has no area, so its normal would be NaN.
        EXPECT_GT(Normal(g, 1).y, 0.999f);
        EXPECT_EQ(g.vertices[3], glm::vec3(c.toWorld * glm::vec4(0.f, 0.f, 0.f, 1.f)));
    }
}

TEST(NavGeometryTest, IndicesPastTheirSourceNeverLandOnOtherVertices) {
    NavGeometry g;
    g.AddTriangle({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}, NavArea::Walkable);
    // Index 3 is past this 3-vertex mesh; offset by the 3 vertices already present it would alias vertex 6.
    const glm::vec3 vertices[] = {{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}};
    const uint32_t bad[] = {0, 1, 3};
    g.AddMesh(vertices, bad, glm::mat4(1.f), NavArea::Walkable);
    // Adds vertices 6 to 8 after the bad mesh. Simply offsetting index 3 to 6 would now hit a real
    // vertex, so the index must have been moved out of reach when it was added.
    g.AddTriangle({}, {}, {}, NavArea::Walkable);
    EXPECT_GE(g.indices[5], g.vertices.size());

    NavGeometry broken;
    broken.vertices = {{0.f, 0.f, 0.f}};
    broken.indices = {0, 0, 5};
    broken.areas = {NavArea::Walkable};
    NavGeometry merged;
    merged.AddTriangle({}, {}, {}, NavArea::Obstacle);
    merged.Append(broken);
    ASSERT_EQ(merged.TriangleCount(), 2u);
    // A good index is shifted by the three vertices already there, 0 to 3, while the bad one in
    // the same triangle has to stay beyond all four.
    EXPECT_EQ(merged.indices[3], 3u);
    EXPECT_GE(merged.indices[5], merged.vertices.size());
    // Areas are joined in the same order as the triangles, since they are matched by position.
    EXPECT_EQ(merged.areas, (std::vector<NavArea>{NavArea::Obstacle, NavArea::Walkable}));
}

}  // namespace
}  // namespace ash::test
