/*
 * Tests line drawing in two layers: first the function that turns points, a style and a viewer
 * into ribbon vertices and indices, then LineRenderer, which supplies it with world points and a
 * texture offset that moves with game time. The layout relied on throughout is two vertices a
 * point, even index on one edge and odd on the other, and six indices a segment. Shapes are judged
 * mostly by properties such as midpoint, width and facing, so the checks hold for any view
 * direction.
 */
#include "engine/render/LineRenderer.h"
#include "engine/render/Ribbon.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ash {
namespace {

struct Strip {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// Starts from empty buffers on each call, so vertex counts and indices can be checked from 0.
Strip Build(const std::vector<glm::vec3>& points, const RibbonStyle& style, const RibbonViewer& viewer) {
    Strip s;
    BuildRibbon(points, style, viewer, s.vertices, s.indices);
    return s;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(Ribbon, EachPointSpreadsAcrossTheLineFacingTheViewer) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        RibbonViewer viewer;
    };
    // The viewer fields are position, forward and the orthographic flag. The orthographic case has
    // a far-off position that the checks ignore, as only the forward direction should count there.
    const Case cases[] = {
        {"across the view", {{-1.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}}, {{0.f, 0.f, -5.f}}},
        {"bending away from the viewer", {{0.f, 0.f, 0.f}, {1.f, 0.5f, 2.f}, {1.f, 2.f, 5.f}}, {{3.f, 1.f, -4.f}}},
        {"seen from above", {{0.f, 0.f, 0.f}, {0.f, 0.f, 3.f}}, {{0.f, 10.f, 1.f}}},
        {"orthographic", {{0.f, 0.f, 0.f}, {2.f, 1.f, 1.f}}, {{50.f, 50.f, 50.f}, glm::normalize(glm::vec3(0.f, -1.f, 1.f)), true}},
    };
    // The two ends differ in width, colour and alpha, so a value that is not blended along the
    // line shows up. Halfway along, the width should be 0.4 and the colour (0.5, 0, 0.5, 0.5).
    RibbonStyle style;
    style.startWidth = 0.2f;
    style.endWidth = 0.6f;
    style.startColor = {1.f, 0.f, 0.f, 1.f};
    style.endColor = {0.f, 0.f, 1.f, 0.f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Strip s = Build(c.points, style, c.viewer);
        const size_t n = c.points.size();
        ASSERT_EQ(s.vertices.size(), 2 * n);
        // Each of the n - 1 segments is a quad of two triangles: 3 points give 6 vertices and 12
        // indices.
        ASSERT_EQ(s.indices.size(), 6 * (n - 1));
        float length = 0.f, along = 0.f;
        for (size_t i = 1; i < n; ++i) length += glm::distance(c.points[i - 1], c.points[i]);
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) along += glm::distance(c.points[i - 1], c.points[i]);
            // The blend goes by distance travelled, not by point number. In the bending case the
            // segments are about 2.29 and 3.35 long, so the middle point has f = 0.41, not 0.5,
            // and a width of about 0.36.
            const float f = along / length;
            const Vertex& top = s.vertices[2 * i];
            const Vertex& bottom = s.vertices[2 * i + 1];
            // The two edges must lie evenly about the point, or the ribbon would drift off its
            // line.
            EXPECT_NEAR(glm::distance((top.position + bottom.position) * 0.5f, c.points[i]), 0.f, 1e-5f) << i;
            EXPECT_NEAR(glm::distance(top.position, bottom.position), glm::mix(0.2f, 0.6f, f), 1e-5f) << i;
            // Orthographic view rays are parallel, so one direction serves all the points; in
            // perspective it changes from point to point.
            const glm::vec3 toViewer = c.viewer.orthographic ? -c.viewer.forward
                                                             : glm::normalize(c.viewer.position - c.points[i]);
            const glm::vec3 across = glm::normalize(top.position - bottom.position);
            // A zero dot product means the width runs at right angles to the view, so the ribbon
            // shows its full width and never turns edge-on.
            EXPECT_NEAR(glm::dot(across, toViewer), 0.f, 1e-5f) << "flat towards the viewer at " << i;
            EXPECT_NEAR(glm::dot(top.normal, toViewer), 1.f, 1e-5f);
            EXPECT_EQ(top.uv.y, 0.f);
            EXPECT_EQ(bottom.uv.y, 1.f);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(top.color[k], glm::mix(style.startColor, style.endColor, f)[k], 1e-6f);
        }
        for (uint32_t index : s.indices) EXPECT_LT(index, s.vertices.size());
    }

    // A line running left to right across the view has its first vertices on the upper side.
    const Strip s = Build({{-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}}, style, {{0.f, 0.f, -5.f}});
    // Fixes which edge comes first: the start width of 0.2 puts vertex 0 at y = 0.1 and vertex 1
    // at y = -0.1. The symmetric checks above would also pass with the edges swapped.
    EXPECT_GT(s.vertices[0].position.y, s.vertices[1].position.y);
}

TEST(Ribbon, DegenerateLinesStayFiniteOrEmpty) {
    const RibbonViewer viewer{{0.f, 0.f, -5.f}};
    const RibbonStyle style;
    EXPECT_TRUE(Build({}, style, viewer).vertices.empty());
    EXPECT_TRUE(Build({{1.f, 2.f, 3.f}}, style, viewer).vertices.empty());
    // Two equal points have a total length of 0, which leaves nothing to divide by when placing
    // points along the line, so no ribbon is expected.
    EXPECT_TRUE(Build({{1.f, 2.f, 3.f}, {1.f, 2.f, 3.f}}, style, viewer).vertices.empty()) << "no length";

    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
    };
    // In each case a direction vanishes: the repeated point has a segment of no length, the line
    // towards the viewer has no sideways direction as its cross product with the view is zero, and
    // at the turn the incoming and outgoing directions cancel out. Normalizing such a vector would
    // give NaN.
    for (const Case& c : {Case{"a repeated point", {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}}},
                          Case{"pointing at the viewer", {{0.f, 0.f, 0.f}, {0.f, 0.f, -2.f}}},
                          Case{"turning straight back", {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 0.f}}}}) {
        SCOPED_TRACE(c.name);
        const Strip s = Build(c.points, style, viewer);
        // A repeated point still gets its own pair of vertices, so vertex 2i keeps matching point
        // i.
        ASSERT_EQ(s.vertices.size(), 2 * c.points.size());
        for (size_t i = 0; i < s.vertices.size(); i += 2) {
            EXPECT_TRUE(Finite(s.vertices[i].position) && Finite(s.vertices[i + 1].position));
            // 1 is the width of a default style. The loop steps by two, so i / 2 is the point's
            // number.
            EXPECT_NEAR(glm::distance(s.vertices[i].position, s.vertices[i + 1].position), 1.f, 1e-5f)
                << "keeps its width at " << i / 2;
        }
    }
}

TEST(Ribbon, TextureIsStretchedOrTiledAndOffset) {
    // Points 0, 1 and 4 units along: a line 4 units long.
    const std::vector<glm::vec3> points{{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {4.f, 0.f, 0.f}};
    struct Case {
        const char* name;
        LineTextureMode mode;
        float tiles;
        float offset;
        float u[3];
    };
    // Stretch divides the distance by the length and ignores `tiles`: 1 / 4 = 0.25. Tile
    // multiplies the distance by `tiles`: 4 * 2 = 8. The offset is added afterwards, so the last
    // case gives 1 * 0.25 + 0.5 = 0.75 at the middle point.
    for (const Case& c : {Case{"stretched", LineTextureMode::Stretch, 5.f, 0.f, {0.f, 0.25f, 1.f}},
                          Case{"stretched and offset", LineTextureMode::Stretch, 5.f, -0.25f, {-0.25f, 0.f, 0.75f}},
                          Case{"tiled twice per unit", LineTextureMode::Tile, 2.f, 0.f, {0.f, 2.f, 8.f}},
                          Case{"tiled once per 4 units, offset", LineTextureMode::Tile, 0.25f, 0.5f, {0.5f, 0.75f, 1.5f}}}) {
        SCOPED_TRACE(c.name);
        RibbonStyle style;
        style.textureMode = c.mode;
        style.tilesPerUnit = c.tiles;
        style.uOffset = c.offset;
        const Strip s = Build(points, style, {{2.f, 0.f, -5.f}});
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(s.vertices[2 * i].uv.x, c.u[i]);
            EXPECT_FLOAT_EQ(s.vertices[2 * i + 1].uv.x, c.u[i]);
        }
        // The last point's distance and the total length are both 4, so the direct call must agree
        // with the final vertex.
        EXPECT_FLOAT_EQ(RibbonU(4.f, 4.f, style), c.u[2]);
    }
}

TEST(LineRenderer, ScrollsOnTheGameClockAndKeepsTheOffsetInOneRepeat) {
    Application app;
    auto* line = app.GetScene().CreateNode("beam")->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<glm::vec3>{{0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}});
    struct Step {
        float speed;
        int frames;
        float expected;
    };
    // Quarter-second frames: 0.5 per second for 1 s, then 2 s more (1.5 wraps to 0.5), then backwards.
    for (const Step& s : {Step{0.5f, 4, 0.5f}, Step{0.5f, 8, 0.5f}, Step{-0.25f, 4, 0.25f}, Step{-0.25f, 6, 0.875f}}) {
        // The offset is not reset between steps, so each starts where the last one ended. In the
        // final step 6 frames are 1.5 s, and 0.25 - 0.375 = -0.125 wraps to 0.875: going backwards
        // also stays within one repeat.
        line->textureScrollSpeed = s.speed;
        app.RunFrames(s.frames, 0.25f);
        EXPECT_FLOAT_EQ(line->textureOffset, s.expected);
    }
    // Frames still run at time scale 0, but no game time passes.
    app.GetTime().SetTimeScale(0.f);
    app.RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(line->textureOffset, 0.875f) << "paused game: no scrolling";

    // The offset reaches the ribbon's texture coordinates.
    std::vector<glm::vec3> scratch;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    line->BuildRibbon({{1.f, 0.f, -5.f}}, scratch, vertices, indices);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_FLOAT_EQ(vertices[0].uv.x, 0.875f);
    // Vertex 2 belongs to the second point, at the end of the line. The texture is stretched once
    // over the length, so u is 0.875 + 1; it is not wrapped again, which would break the blend
    // between the two ends.
    EXPECT_FLOAT_EQ(vertices[2].uv.x, 1.875f);
}

TEST(LineRenderer, LocalPointsFollowTheNodeButTheWidthDoesNot) {
    Application app;
    Node* node = app.GetScene().CreateNode("line");
    node->SetPosition({0.f, 5.f, 0.f});
    node->SetEulerAngles({0.f, 90.f, 0.f});  // local +X becomes world -Z
    node->SetLocalScale(glm::vec3(3.f));
    auto* line = node->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositions(std::vector<glm::vec3>{{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}});
    line->SetWidth(0.5f, 0.5f);

    std::vector<glm::vec3> world;
    line->WorldPoints(world);
    ASSERT_EQ(world.size(), 2u);
    // The local point (1, 0, 0) is scaled to (3, 0, 0), turned to (0, 0, -3) and then moved up by
    // 5.
    EXPECT_NEAR(glm::distance(world[1], glm::vec3(0.f, 5.f, -3.f)), 0.f, 1e-5f);

    std::vector<glm::vec3> scratch;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    line->BuildRibbon({{10.f, 5.f, -1.f}}, scratch, vertices, indices);
    ASSERT_EQ(vertices.size(), 4u);
    // The width is measured in world units: it stays 0.5 and is not tripled by the node's scale.
    EXPECT_NEAR(glm::distance(vertices[0].position, vertices[1].position), 0.5f, 1e-5f);

    line->useWorldSpace = true;
    // Emptied first, so the entry read below cannot be one left over from the call above.
    world.clear();
    line->WorldPoints(world);
    // The same stored point is now taken as a world position, untouched by the node's move, turn
    // and scale.
    EXPECT_EQ(world[1], glm::vec3(1.f, 0.f, 0.f));
}

TEST(LineRenderer, OwnMaterialIsCopiedOnceAndClonesGetTheirOwn) {
    Application app;
    auto shared = std::make_shared<Material>(ShaderKind::Unlit, "beam");
    auto* line = app.GetScene().CreateNode("line")->AddComponent<LineRenderer>();
    EXPECT_EQ(line->DrawnMaterial(), nullptr);
    line->SetSharedMaterial(shared);
    EXPECT_EQ(line->DrawnMaterial(), shared.get());
    Material& own = line->GetMaterial();
    // Changes the texture offset where the shared renderer test changes the colour, so the copy is
    // shown to cover this property too.
    own.SetTextureOffset({-0.5f, 0.f});
    EXPECT_EQ(line->DrawnMaterial(), &own);
    EXPECT_EQ(shared->TextureOffset(), glm::vec2(0.f)) << "the shared material is untouched";

    auto* clone = app.GetScene().Instantiate(line->GetNode())->GetComponent<LineRenderer>();
    ASSERT_TRUE(clone->HasOwnMaterial());
    EXPECT_NE(&clone->GetMaterial(), &own);
    // The clone starts from the original's changed offset, not from the shared material's 0.
    EXPECT_EQ(clone->GetMaterial().TextureOffset(), glm::vec2(-0.5f, 0.f));
}

}  // namespace
}  // namespace ash
