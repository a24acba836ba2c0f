/*
 * Feeds Wavefront OBJ text to the loader and checks the resulting mesh or the error message. One
 * test reads a file from the test data directory, and most of the others pass short strings to
 * ParseObj with a made-up file name that shows up in the messages. A result holds either a mesh or
 * an error text, so tests confirm the mesh before looking into it. The tables cover accepted
 * corner forms and malformed input.
 */
#include "engine/core/Log.h"
#include "engine/render/ObjLoader.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ash {
namespace {

// Logging is off while a test runs and set to Info afterwards, whatever the level was before.
class ObjLoader : public ::testing::Test {
protected:
    void SetUp() override { log::SetLevel(log::Level::Off); }
    void TearDown() override { log::SetLevel(log::Level::Info); }
};

TEST_F(ObjLoader, ReadsAnAuthoredFile) {
    const ObjResult r = LoadObj(std::string(ASH_TEST_DATA) + "/wedge.obj");
    // Must stop the test on failure, since the next line dereferences the mesh.
    ASSERT_TRUE(r.mesh) << r.error;
    const Mesh& m = *r.mesh;
    EXPECT_EQ(m.Vertices().size(), 4u);
    EXPECT_EQ(m.TriangleCount(), 2u) << "the quad is split as a fan";

    // Right-handed file, our +Z-forward space: x mirrored, v flipped, the +Z normal keeps pointing +Z.
    EXPECT_EQ(m.Vertices()[1].position, glm::vec3(-1.f, 0.f, 0.f));
    EXPECT_EQ(m.Vertices()[1].uv, glm::vec2(1.f, 1.f));
    EXPECT_EQ(m.Vertices()[0].normal, glm::vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(m.Vertices()[2].color, glm::vec4(1.f, 0.f, 0.f, 1.f));
    const auto& v = m.Vertices();
    const auto& i = m.Indices();
    // Mirroring x alone turns every triangle inside out, so the corner order has to be reversed
    // along with it. The cross product of the first triangle's edges shows whether both were done.
    const glm::vec3 facing = glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
    EXPECT_GT(glm::dot(facing, v[i[0]].normal), 0.f) << "winding must stay consistent with the normals";
}

TEST_F(ObjLoader, AcceptsEveryCornerForm) {
    struct Case {
        const char* name;
        const char* text;
        size_t vertices;
        size_t triangles;
    };
    // A face of n corners becomes n - 2 triangles, so the pentagon gives 3. Negative indices count
    // back from the latest position: with three defined, -3 is the first. Corners that refer to
    // the same data are merged, so two triangles over a square have 4 vertices and not 6.
    const std::vector<Case> cases{
        {"positions only, normals computed", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, 1},
        {"position/uv", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n", 3, 1},
        {"position//normal", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", 3, 1},
        {"negative indices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", 3, 1},
        {"shared corners are one vertex", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n", 4, 2},
        {"pentagon", "v 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 1 0\nf 1 2 3 4 5\n", 5, 3},
        {"CRLF, tabs, comments and a weight",
         "# c\r\nv\t0 0 0 1\r\nv 2 0 0 2 # w\r\nv 0 1 0\r\nf 1 2 3\r\n", 3, 1},
        {"unknown statements are skipped", "v 0 0 0\nv 1 0 0\nv 0 1 0\ncstype bezier\nf 1 2 3\n", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjResult r = ParseObj(c.text, "case.obj");
        ASSERT_TRUE(r.mesh) << r.error;
        EXPECT_EQ(r.mesh->Vertices().size(), c.vertices);
        EXPECT_EQ(r.mesh->TriangleCount(), c.triangles);
        // Unit length is required of the computed normals too, for the rows whose text has no vn.
        for (const Vertex& v : r.mesh->Vertices()) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-5f);
    }
}

TEST_F(ObjLoader, ComputedNormalsFaceTheWayTheFaceWinds) {
    // Counter-clockwise seen from +Z in the file: the face looks at +Z, and so must its computed normal.
    const ObjResult r = ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "ccw.obj");
    ASSERT_TRUE(r.mesh);
    // Mirrored, the corners are (0,0,0), (-1,0,0) and (0,1,0). Taken in file order their cross
    // product points to -Z, so +Z proves that the winding was reversed before the normal was
    // computed.
    EXPECT_NEAR(r.mesh->Vertices()[0].normal.z, 1.f, 1e-5f);
}

TEST_F(ObjLoader, RejectsMalformedInputWithTheLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // expected to appear in the message
    };
    // Indices are checked against what is defined at that point in the text, which is why the
    // message says "so far". Zero is rejected because OBJ counts from 1, and -4 with three
    // positions reaches one before the first. Line numbers count from 1 as well. Having no faces
    // is a fault of the whole text, so the expected message gives no line.
    const std::vector<Case> cases{
        {"bad number", "v 0 0 0\nv 1 x 0\n", "bad.obj:2: bad number 'x' in position"},
        {"not finite", "v 0 0 nan\n", "bad.obj:1: bad number 'nan'"},
        {"too few coordinates", "v 0 0\n", "bad.obj:1: v needs 3 numbers"},
        {"zero weight", "v 0 0 0 0\n", "bad.obj:1: position weight is 0"},
        {"normal of zero length", "vn 0 0 0\n", "bad.obj:1: zero-length normal"},
        {"index out of range", "v 0 0 0\nv 1 0 0\nf 1 2 3\n", "bad.obj:3: position index 3 out of range (2 defined so far)"},
        {"index zero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "bad.obj:4: position index 0 out of range"},
        {"negative index too far back", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", "position index -4 out of range"},
        {"normal index out of range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", "normal index 1 out of range"},
        {"two-corner face", "v 0 0 0\nv 1 0 0\nf 1 2\n", "bad.obj:3: a face needs at least 3 corners"},
        {"garbage corner", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3a\n", "bad position index '3a'"},
        {"dangling slash", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/ 2/ 3/\n", "bad face corner '1/'"},
        {"empty normal slot", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1// 2// 3//\n", "bad face corner '1//'"},
        {"no faces", "v 0 0 0\n", "no faces"},
        {"empty file", "", "no faces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjResult r = ParseObj(c.text, "bad.obj");
        EXPECT_FALSE(r.mesh);
        // Only part of the message is matched, so a row can leave out the file name or the rest of
        // the wording.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST_F(ObjLoader, MissingFileIsAnError) {
    const ObjResult r = LoadObj("/nonexistent/monster.obj");
    EXPECT_FALSE(r.mesh);
    // The path has no line number after it, as no line was read.
    EXPECT_NE(r.error.find("/nonexistent/monster.obj: cannot open"), std::string::npos);
}

}  // namespace
}  // namespace ash
