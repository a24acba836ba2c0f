/*
 * Builds the procedural meshes and checks them as geometry instead of against stored vertex lists.
 * The helpers weld vertices by position, test that a surface is closed and measure its volume, and
 * one table holds the builders' arguments with the size and volume expected of them. A single test
 * runs the table through these checks, in an order where the index checks come before anything
 * that reads through the indices. The remaining tests cover plane normals, recalculated normals,
 * and how a mesh's id and revision behave when it is edited, copied or moved.
 */
#include "engine/render/MeshBuilders.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace ash {
namespace {

// Single precision, to match the float volumes computed below.
constexpr float kPi = glm::pi<float>();

/// Vertices of one position share an id (split vertices at hard edges and texture seams weld together).
std::vector<uint32_t> WeldIds(const Mesh& mesh) {
    std::vector<uint32_t> ids(mesh.Vertices().size());
    std::vector<glm::vec3> unique;
    // Ids are given in order of first appearance. Each vertex is compared with the unique
    // positions found so far and takes the first within 1e-4, so the cost grows with the square of
    // the vertex count, which is fine for test meshes.
    for (size_t i = 0; i < ids.size(); ++i) {
        const glm::vec3 p = mesh.Vertices()[i].position;
        size_t u = 0;
        while (u < unique.size() && glm::distance(unique[u], p) > 1e-4f) ++u;
        if (u == unique.size()) unique.push_back(p);
        ids[i] = uint32_t(u);
    }
    return ids;
}

/// Closed and consistently wound: every welded edge is used once in each direction.
::testing::AssertionResult IsClosed(const Mesh& mesh) {
    const std::vector<uint32_t> ids = WeldIds(mesh);
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    const auto& idx = mesh.Indices();
    // The corner after the last wraps to the first, so triangle 0,1,2 gives the directed edges
    // 0-1, 1-2 and 2-0.
    for (size_t t = 0; t < idx.size(); t += 3)
        for (int e = 0; e < 3; ++e) ++directed[{ids[idx[t + e]], ids[idx[t + (e + 1) % 3]]}];
    for (const auto& [edge, count] : directed) {
        // Triangles 0,1,2 and 2,1,3 use their common edge as 1-2 and 2-1, which passes. If the
        // second were wound the other way, 1-2 would be counted twice and 2-1 not at all. An edge
        // at a hole has no reverse.
        const auto reverse = directed.find({edge.second, edge.first});
        if (count != 1 || reverse == directed.end() || reverse->second != 1)
            return ::testing::AssertionFailure() << "edge " << edge.first << "-" << edge.second << " used " << count
                                                 << " times, reverse "
                                                 << (reverse == directed.end() ? 0 : reverse->second);
    }
    return ::testing::AssertionSuccess();
}

/// Signed volume by the divergence theorem: positive when triangles face outwards.
float SignedVolume(const Mesh& mesh) {
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. For a
    // closed mesh the parts outside the surface cancel, so the origin may lie anywhere.
    float volume = 0.f;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (size_t t = 0; t < idx.size(); t += 3)
        volume += glm::dot(v[idx[t]].position, glm::cross(v[idx[t + 1]].position, v[idx[t + 2]].position)) / 6.f;
    return volume;
}

// A size whose x is 0 skips the bounds check, as the coarsest sphere does, just as a volume of 0
// skips the volume check.
struct BuilderCase {
    const char* name;
    std::function<Mesh()> build;
    bool closed;
    glm::vec3 size;
    float volume;       // 0: not checked
    float tolerance;    // relative, for the tessellated volume
};

float RoundedBoxVolume(glm::vec3 s, float r) {
    // c is the box left after taking the radius off each side. The sum adds six face slabs, twelve
    // quarter cylinders along the edges and eight corner pieces that make one sphere. For 2 x 1 x
    // 1.5 with radius 0.2, c is 1.6 x 0.6 x 1.1 and the volume about 2.86, against 3 for the sharp
    // box.
    const glm::vec3 c = s - 2.f * r;
    return c.x * c.y * c.z + 2.f * r * (c.x * c.y + c.y * c.z + c.x * c.z) + kPi * r * r * (c.x + c.y + c.z) +
           4.f / 3.f * kPi * r * r * r;
}

const std::vector<BuilderCase>& Cases() {
    // Some rows ask for impossible shapes and expect them clamped. A capsule of height 0.2 and
    // radius 0.5 becomes a sphere of diameter 1, and a unit box with radius 5 is rounded with 0.5.
    // Round shapes get a looser tolerance, because flat facets only approximate the curved volume.
    static const std::vector<BuilderCase> cases{
        {"box", [] { return MakeBox({2.f, 1.f, 3.f}); }, true, {2.f, 1.f, 3.f}, 6.f, 1e-5f},
        {"sphere", [] { return MakeSphere(0.5f, 48, 24); }, true, {1.f, 1.f, 1.f}, 4.f / 3.f * kPi * 0.125f, 0.02f},
        {"coarsest sphere", [] { return MakeSphere(1.f, 1, 1); }, true, {0.f, 2.f, 0.f}, 0.f, 0.f},
        {"capsule", [] { return MakeCapsule(0.5f, 2.f, 48, 12); }, true, {1.f, 2.f, 1.f},
         kPi * 0.25f * 1.f + 4.f / 3.f * kPi * 0.125f, 0.02f},
        {"capsule with no straight part", [] { return MakeCapsule(0.5f, 0.2f, 24, 6); }, true, {1.f, 1.f, 1.f},
         4.f / 3.f * kPi * 0.125f, 0.03f},
        {"cylinder", [] { return MakeCylinder(0.5f, 2.f, 64); }, true, {1.f, 2.f, 1.f}, kPi * 0.25f * 2.f, 0.01f},
        {"cone", [] { return MakeCone(1.f, 3.f, 64); }, true, {2.f, 3.f, 2.f}, kPi * 3.f / 3.f, 0.01f},
        {"rounded box", [] { return MakeRoundedBox({2.f, 1.f, 1.5f}, 0.2f, 6); }, true, {2.f, 1.f, 1.5f},
         RoundedBoxVolume({2.f, 1.f, 1.5f}, 0.2f), 0.01f},
        {"rounded box rounded away entirely", [] { return MakeRoundedBox({1.f, 1.f, 1.f}, 5.f, 4); }, true,
         {1.f, 1.f, 1.f}, 4.f / 3.f * kPi * 0.125f, 0.03f},
        {"plane", [] { return MakePlane(4.f, 2.f, 3, 2); }, false, {4.f, 0.f, 2.f}, 0.f, 0.f},
    };
    return cases;
}

TEST(MeshBuilders, ProduceWellFormedGeometry) {
    for (const BuilderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = c.build();
        // These are assertions that end the test, because the checks further down read the indices
        // three at a time and use them to look up vertices. A bad index would read out of bounds
        // there.
        ASSERT_FALSE(mesh.Indices().empty());
        ASSERT_EQ(mesh.Indices().size() % 3, 0u);
        for (uint32_t i : mesh.Indices()) ASSERT_LT(i, mesh.Vertices().size());
        for (const Vertex& v : mesh.Vertices()) ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f);

        if (c.size.x > 0.f) {
            EXPECT_NEAR(glm::distance(mesh.GetBounds().Size(), c.size), 0.f, 1e-4f);
            EXPECT_NEAR(glm::length(mesh.GetBounds().Center()), 0.f, 1e-4f);
        }
        if (c.closed) {
            EXPECT_TRUE(IsClosed(mesh));
        }
        if (c.volume > 0.f) {
            EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance);
        }

        // Every triangle has area and faces the way its vertex normals point.
        const auto& v = mesh.Vertices();
        const auto& idx = mesh.Indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
            const glm::vec3 n = glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                                           v[idx[t + 2]].position - v[idx[t]].position);
            // The cross product is twice the triangle's area in length. With no area it has no
            // direction, and the facing check below would mean nothing.
            ASSERT_GT(glm::length(n), 1e-9f) << "degenerate triangle " << t / 3;
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(glm::dot(n, v[idx[t + k]].normal), 0.f) << "triangle " << t / 3 << " winds inwards";
        }
    }
}

TEST(MeshBuilders, PlaneFacesUp) {
    const Mesh plane = MakePlane(1.f, 1.f, 2, 2);
    // 2 x 2 cells with two triangles each make 8.
    EXPECT_EQ(plane.TriangleCount(), 8u);
    for (const Vertex& v : plane.Vertices()) EXPECT_EQ(v.normal, glm::vec3(0.f, 1.f, 0.f));
}

TEST(Mesh, IdentityAndRevisionTrackChanges) {
    Mesh a = MakeBox();
    const uint64_t revision = a.Revision();
    a.RecalculateNormals();
    EXPECT_NE(a.Revision(), revision) << "GPU copies must notice edited geometry";

    Mesh copy = a;
    EXPECT_NE(copy.Id(), a.Id());
    const uint64_t id = a.Id();
    // A move hands the id over with the geometry, while a copy gets an id of its own. The
    // moved-from mesh is read on purpose afterwards: it must be empty and carry another id.
    Mesh moved = std::move(a);
    EXPECT_EQ(moved.Id(), id);
    EXPECT_NE(a.Id(), id) << "a moved-from mesh must not keep the id its geometry left with";
    EXPECT_TRUE(a.GetBounds().IsEmpty());
}

TEST(Mesh, RecalculatedNormalsOfASpherePointOutwards) {
    Mesh sphere = MakeSphere(1.f, 16, 8);
    sphere.RecalculateNormals();
    for (const Vertex& v : sphere.Vertices()) {
        // Seam and pole vertices are split, so their normals only average part of the ring.
        EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.9f);
    }
}

}  // namespace
}  // namespace ash
