/*
 * Drives the renderer directly, without a scene: each test builds meshes and materials, lists them
 * as draw items, renders one pass and checks pixels or counters. The items hold plain pointers, so
 * meshes and materials must outlive the Render call. Expected colours are computed on the CPU with
 * the same blend and Lambert formulas the picture should follow. The tests cover batching, draw
 * order, mesh caching and, at the end, a full window picture with text that is saved and loaded
 * again.
 */
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/GpuFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace ash::test {
namespace {

// The scale applies first and the translation second, so the mesh shrinks around its own centre
// and `p` stays in world units.
glm::mat4 At(glm::vec3 p, float scale = 1.f) {
    return glm::scale(glm::translate(glm::mat4(1.f), p), glm::vec3(scale));
}

// The pass stores the target's address, so the target must live until Render returns. The camera
// sits at z = -6 and looks along +z: a larger z is farther away.
RenderPass PassInto(const RenderTarget& target, glm::vec4 clear = {0.1f, 0.1f, 0.2f, 1.f}) {
    RenderPass pass;
    pass.target = &target;
    pass.camera.position = {0.f, 0.f, -6.f};
    pass.camera.clearColor = clear;
    return pass;
}

// Source-over blending. Nested calls read from the inside out: the innermost source is drawn
// first. Half-transparent red over black gives (0.5, 0, 0), and half-transparent blue over that
// gives (0.25, 0, 0.5).
glm::vec3 Blend(glm::vec4 src, glm::vec3 dst) { return glm::vec3(src) * src.a + dst * (1.f - src.a); }

using RendererTest = GpuTest;

TEST_F(RendererTest, BuiltInShadersBuild) {
    Renderer renderer(*device);
    EXPECT_TRUE(renderer.IsReady());
}

TEST_F(RendererTest, OneMeshWithMaterialsSharingTheirStateDrawsAsOneInstancedCall) {
    Renderer renderer(*device);
    RenderTarget target(64, 64);
    const Mesh box = MakeBox();
    const Mesh sphere = MakeSphere();
    Material shared(ShaderKind::Lit);
    // Instance() makes a separate material that starts with the same values, so the tint does not
    // touch `shared`.
    const auto tinted = shared.Instance();
    tinted->SetMainColor({1.f, 0.f, 0.f, 1.f});

    std::vector<DrawItem> items;
    // Layers of 5 by 5 small boxes, x and y from -2 to 2, stacked in depth from z = 0 to 19.
    for (int i = 0; i < 500; ++i) items.push_back({&box, &shared, At({float(i % 5) - 2.f, float(i / 5 % 5) - 2.f, float(i / 25)}, 0.2f)});
    items.push_back({&box, tinted.get(), At({0.f, 0.f, 0.f}, 0.2f)});
    items.push_back({&sphere, &shared, At({0.f, 0.f, 0.f}, 0.2f)});
    items.push_back({&box, &shared, At({0.f, 0.f, -50.f})});  // behind the camera
    items.push_back({&box, &shared, At({100.f, 0.f, 0.f})});  // far off to the side
    items.push_back({nullptr, &shared, At({0.f, 0.f, 0.f})});  // nothing to draw

    renderer.Render(PassInto(target), items);
    const RenderStats& stats = renderer.Stats();
    EXPECT_EQ(stats.drawCalls, 2) << "one call per mesh: the tinted copy passes its colour per instance";
    // 500 boxes, the tinted box and the sphere.
    EXPECT_EQ(stats.instances, 502);
    // Only the two items outside the view count as culled. The one without a mesh is in neither
    // number.
    EXPECT_EQ(stats.culled, 2);
    // A box has 12 triangles, and 501 boxes are drawn.
    EXPECT_EQ(stats.triangles, 501 * 12 + int(sphere.TriangleCount()));
}

TEST_F(RendererTest, CopiesThatDifferOnlyInColourBatchYetEachDrawsItsOwn) {
    Renderer renderer(*device);
    // Four times as wide as high, to fit the four boxes side by side.
    RenderTarget target(64, 16);
    const Mesh box = MakeBox({1.2f, 1.2f, 1.2f});
    Material shared(ShaderKind::Unlit, "monster");
    shared.SetMainColor({0.5f, 0.5f, 0.5f, 1.f});
    const auto tinted = shared.Instance();
    tinted->SetMainColor({1.f, 0.f, 0.f, 1.f});
    const auto glowing = shared.Instance();
    // With a black main colour, what shows on this box can only come from emission.
    glowing->SetMainColor({0.f, 0.f, 0.f, 1.f});
    glowing->SetColor(material::kEmissionColor, {0.f, 0.5f, 0.f, 1.f});
    glowing->EnableKeyword(material::kEmissionKeyword);
    // A different texture is a different draw state: its own call, its own colour still per instance.
    const uint8_t bluePixel[4] = {0, 0, 255, 255};
    // The copy keeps the shared grey, so the blue texel comes out as (0, 0, 0.5).
    const auto textured = shared.Instance();
    textured->SetMainTexture(std::make_shared<Texture2D>(1, 1, TextureFormat::Rgba8, bluePixel));

    const float xs[4] = {-4.5f, -1.5f, 1.5f, 4.5f};
    const std::vector<DrawItem> items{{&box, &shared, At({xs[0], 0.f, 0.f})},
                                      {&box, tinted.get(), At({xs[1], 0.f, 0.f})},
                                      {&box, glowing.get(), At({xs[2], 0.f, 0.f})},
                                      {&box, textured.get(), At({xs[3], 0.f, 0.f})}};
    RenderPass pass = PassInto(target, {0.f, 0.f, 0.f, 1.f});
    // Renders again on each call, so material edits made in between show up. The samples are taken
    // at z = -0.6, the front face of a box 1.2 deep.
    const auto colours = [&] {
        renderer.Render(pass, items);
        const Image image = CaptureScreenshot(*device, {&target});
        std::vector<glm::u8vec4> seen;
        for (float x : xs) {
            const glm::vec3 p = WorldToScreenPoint(pass.camera, {x, 0.f, -0.6f}, glm::vec2(target.Size()));
            seen.push_back(image.At(int(p.x), int(p.y)));
        }
        return seen;
    };
    std::vector<glm::u8vec4> seen = colours();
    // The three untextured boxes share one call and the textured one needs its own.
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    EXPECT_EQ(renderer.Stats().instances, 4);
    EXPECT_TRUE(ColorNear(seen[0], {0.5f, 0.5f, 0.5f})) << "shared";
    EXPECT_TRUE(ColorNear(seen[1], {1.f, 0.f, 0.f})) << "tinted copy";
    EXPECT_TRUE(ColorNear(seen[2], {0.f, 0.5f, 0.f})) << "emission is per instance too";
    EXPECT_TRUE(ColorNear(seen[3], {0.f, 0.f, 0.5f})) << "texture times its own colour";

    // Retinting one copy after a frame changes only that copy.
    tinted->SetMainColor({1.f, 1.f, 0.f, 1.f});
    // The emission colour is still set; turning off the keyword alone must bring the box back to
    // black.
    glowing->DisableKeyword(material::kEmissionKeyword);
    seen = colours();
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    EXPECT_TRUE(ColorNear(seen[0], {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(ColorNear(seen[1], {1.f, 1.f, 0.f}));
    EXPECT_TRUE(ColorNear(seen[2], {0.f, 0.f, 0.f}));
    // Writing to the copies must not leak back into the material they were made from.
    EXPECT_EQ(shared.MainColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
}

TEST_F(RendererTest, BlendedItemsDrawBackToFrontWhateverTheSubmissionOrder) {
    Renderer renderer(*device);
    RenderTarget target(32, 32);
    const Mesh quad = MakeBox({4.f, 4.f, 0.01f});
    Material red(ShaderKind::Unlit), blue(ShaderKind::Unlit);
    red.MakeTransparent();
    blue.MakeTransparent();
    red.SetMainColor({1.f, 0.f, 0.f, 0.5f});
    blue.SetMainColor({0.f, 0.f, 1.f, 0.5f});
    const glm::vec4 clear{0.f, 0.f, 0.f, 1.f};
    // Red is farther and goes first: (0.5, 0, 0), then blue over it gives (0.25, 0, 0.5). The
    // wrong order would give (0.5, 0, 0.25), so the two cannot be mistaken for each other.
    const glm::vec3 expected = Blend(blue.MainColor(), Blend(red.MainColor(), glm::vec3(clear)));

    // Both submission orders must give the same pixel, which shows that the renderer sorts and
    // does not just keep the list's order.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst);
        const DrawItem nearBlue{&quad, &blue, At({0.f, 0.f, 1.f})};
        const DrawItem farRed{&quad, &red, At({0.f, 0.f, 2.f})};
        std::vector<DrawItem> items = nearFirst ? std::vector{nearBlue, farRed} : std::vector{farRed, nearBlue};
        renderer.Render(PassInto(target, clear), items);
        const Image image = CaptureScreenshot(*device, {&target});
        EXPECT_TRUE(ColorNear(image.At(16, 16), expected));
    }
}

TEST_F(RendererTest, ParticlesSortWithBlendedSurfacesByDepth) {
    // A spark behind a glass shield must stay behind it: particles share the blended surfaces' order.
    Renderer renderer(*device);
    RenderTarget target(32, 32);
    const Mesh quad = MakeBox({4.f, 4.f, 0.01f});
    Material glass(ShaderKind::Unlit), spark(ShaderKind::Unlit);
    glass.MakeTransparent();
    spark.MakeTransparent();
    glass.SetMainColor({0.f, 0.f, 1.f, 0.5f});
    spark.SetMainColor({1.f, 0.f, 0.f, 0.5f});
    const glm::vec4 clear{0.f, 0.f, 0.f, 1.f};
    struct Case {
        const char* what;
        float sparkZ;
        glm::vec3 expected;
    };
    // The glass stands at z = 1, so a spark at 2 is behind it and one at 0 in front. The results
    // are (0.25, 0, 0.5) and (0.5, 0, 0.25).
    const Case cases[] = {
        {"behind the glass", 2.f, Blend(glass.MainColor(), Blend(spark.MainColor(), glm::vec3(clear)))},
        {"in front of the glass", 0.f, Blend(spark.MainColor(), Blend(glass.MainColor(), glm::vec3(clear)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // White, so the spark's colour comes from its material alone.
        const ParticleInstance particle{{0.f, 0.f, c.sparkZ}, 3.f, glm::vec4(1.f), 0.f};
        const ParticleDraw sparks{&spark, std::span(&particle, 1)};
        const DrawItem shield{&quad, &glass, At({0.f, 0.f, 1.f})};
        // The list holds spans over single local objects, not copies, so `shield`, `sparks` and
        // `particle` have to stay in scope until Render returns.
        DrawList list;
        list.meshes = std::span(&shield, 1);
        list.particles = std::span(&sparks, 1);
        renderer.Render(PassInto(target, clear), list);
        EXPECT_TRUE(ColorNear(CaptureScreenshot(*device, {&target}).At(16, 16), c.expected));
    }
}

TEST_F(RendererTest, QueueOrdersDrawingBeforeDepth) {
    // An opaque material in a late queue draws after blended ones: the overlay-style case.
    Renderer renderer(*device);
    RenderTarget target(32, 32);
    const Mesh quad = MakeBox({4.f, 4.f, 0.01f});
    Material glass(ShaderKind::Unlit), overlay(ShaderKind::Unlit);
    glass.MakeTransparent();
    glass.SetMainColor({1.f, 1.f, 1.f, 0.5f});
    overlay.SetMainColor({0.f, 1.f, 0.f, 1.f});
    overlay.SetRenderQueue(kQueueTransparent + 100);
    overlay.SetDepthWrite(false);
    // The overlay is the farther of the two. Sorted by depth alone it would draw first, and the
    // glass over it would give (0.5, 1, 0.5) instead of pure green.
    const std::vector<DrawItem> items{{&quad, &overlay, At({0.f, 0.f, 2.f})}, {&quad, &glass, At({0.f, 0.f, 1.f})}};
    renderer.Render(PassInto(target, {0.f, 0.f, 0.f, 1.f}), items);
    // Glass is nearer but drew first without writing depth; the overlay then covered it.
    EXPECT_TRUE(ColorNear(CaptureScreenshot(*device, {&target}).At(16, 16), {0.f, 1.f, 0.f}));
}

TEST_F(RendererTest, MeshEditsReachTheGpuAndUnusedCopiesAreFreed) {
    Renderer renderer(*device);
    renderer.SetMeshCacheLifetime(5);
    RenderTarget target(32, 32);
    Mesh mesh = MakeBox({4.f, 4.f, 0.01f});
    Material white(ShaderKind::Unlit);
    // The item keeps the mesh's address, so the same list shows the edited geometry later on.
    const std::vector<DrawItem> items{{&mesh, &white, At({0.f, 0.f, 1.f})}};
    renderer.Render(PassInto(target, {0.f, 0.f, 0.f, 1.f}), items);
    EXPECT_TRUE(ColorNear(CaptureScreenshot(*device, {&target}).At(16, 16), {1.f, 1.f, 1.f}));

    std::vector<Vertex> vertices = mesh.Vertices();
    // The material is white, so the vertex colour reaches the pixel unchanged.
    for (Vertex& v : vertices) v.color = {1.f, 0.f, 1.f, 1.f};
    // The indices are copied first because they are read from the very mesh whose geometry is
    // being replaced.
    mesh.SetGeometry(std::move(vertices), std::vector<uint32_t>(mesh.Indices()));
    renderer.Render(PassInto(target, {0.f, 0.f, 0.f, 1.f}), items);
    EXPECT_TRUE(ColorNear(CaptureScreenshot(*device, {&target}).At(16, 16), {1.f, 0.f, 1.f}));
    // The edit must refresh the existing GPU copy, not add a second one beside it.
    EXPECT_EQ(renderer.CachedMeshCount(), 1u);

    // Empty frames, far more than the lifetime of 5. The mesh object itself is still alive, so its
    // GPU copy goes because it is unused, not because it was destroyed.
    for (int i = 0; i < 120; ++i) renderer.Render(PassInto(target), DrawList{});
    EXPECT_EQ(renderer.CachedMeshCount(), 0u);
}

TEST_F(RendererTest, ScreenshotOfLitBoxTransparentSphereAndMultilingualText) {
    const glm::ivec2 size = window->DrawableSize();
    ASSERT_EQ(size, glm::ivec2(Window::kDefaultWidth, Window::kDefaultHeight));
    Renderer renderer(*device);
    const glm::vec4 clear{0.1f, 0.1f, 0.2f, 1.f};

    // No target is set, so the pass draws to the window and needs its size spelled out. The text
    // and the screenshot below use the same null target and size.
    RenderPass pass;
    pass.targetSize = size;
    pass.camera.position = {0.f, 0.f, -6.f};
    pass.camera.clearColor = clear;
    pass.lighting.sun.direction = {0.f, -0.5f, 1.f};
    pass.lighting.ambient = glm::vec3(0.2f);

    const Mesh box = MakeBox({1.2f, 1.2f, 1.2f});
    const Mesh sphere = MakeSphere(0.6f, 48, 24);
    Material boxMaterial(ShaderKind::Lit, "box");
    boxMaterial.SetMainColor({0.8f, 0.3f, 0.2f, 1.f});
    boxMaterial.SetFloat(material::kSpecular, 0.f);
    boxMaterial.SetFloat(material::kRimStrength, 0.f);
    Material glass(ShaderKind::Unlit, "glass");
    glass.MakeTransparent();
    glass.SetMainColor({0.f, 1.f, 0.f, 0.5f});

    // The box covers x from -1.1 to 0.1 and the sphere from -0.1 to 1.1, nearer to the camera.
    // They overlap only in part, so the sphere can be checked both over the box and over the
    // background.
    const glm::vec3 boxCentre(-0.5f, 1.f, 0.f), sphereCentre(0.5f, 1.f, -1.f);
    // Submitted sphere first: the renderer still draws the opaque box before blending the sphere over it.
    const std::vector<DrawItem> items{{&sphere, &glass, At(sphereCentre)}, {&box, &boxMaterial, At(boxCentre)}};
    renderer.Render(pass, items);

    FontSet fonts;
    ASSERT_TRUE(fonts.IsUsable());
    TextRenderer text(*device, fonts);
    const char* line = "Hello Привет 你好 안녕";
    TextLayoutSettings settings;
    settings.box = {float(size.x), 60.f};
    settings.align = TextAlign::Center;
    const glm::vec2 textOrigin(0.f, 800.f);
    const TextLayoutResult layout =
        text.DrawText({nullptr, size}, line, TextStyle{glm::vec4(1.f), 40.f}, settings, textOrigin);
    EXPECT_EQ(layout.lineCount, 1);

    // The checks run on the reloaded file, so saving and loading the PNG are tested along with the
    // drawing.
    const std::string path = ArtefactPath("render_screenshot.png");
    ASSERT_TRUE(SaveScreenshot(*device, {nullptr, size}, path));
    const std::optional<Image> saved = Image::Load(path);
    ASSERT_TRUE(saved);
    ASSERT_EQ(glm::ivec2(saved->Width(), saved->Height()), size);
    const Image& shot = *saved;

    const auto pixel = [&](glm::vec3 world) {
        const glm::vec3 p = WorldToScreenPoint(pass.camera, world, glm::vec2(size));
        return shot.At(int(p.x), int(p.y));
    };
    // The box's front face looks at the camera: Lambert with the light 26.6 degrees off its normal.
    const glm::vec3 lit = glm::vec3(boxMaterial.MainColor()) * (0.2f + 0.894427f);
    EXPECT_TRUE(ColorNear(pixel(boxCentre - glm::vec3(0.f, 0.f, 0.6f)), lit)) << "box centre";
    // Seen from the camera, this point of the sphere has the box's front face behind it; at x =
    // 0.85 the line of sight passes to the right of the box.
    EXPECT_TRUE(ColorNear(pixel({0.f, 1.f, -1.f}), Blend(glass.MainColor(), lit))) << "sphere over the box";
    EXPECT_TRUE(ColorNear(pixel({0.85f, 1.f, -1.f}), Blend(glass.MainColor(), glm::vec3(clear))))
        << "sphere over the background";
    EXPECT_TRUE(ColorNear(shot.At(5, 5), glm::vec3(clear))) << "background";

    // Every script's glyphs left visible marks inside their own cells.
    for (char32_t cp : {U'H', U'П', U'你', U'안'}) {
        SCOPED_TRACE(uint32_t(cp));
        const auto g = std::find_if(layout.glyphs.begin(), layout.glyphs.end(),
                                    [&](const PlacedGlyph& p) { return p.codepoint == cp; });
        ASSERT_NE(g, layout.glyphs.end());
        // Glyph pens are relative to the text origin, so the origin is added to get window pixels.
        const glm::ivec2 pen(glm::round(textOrigin + g->pen));
        int bright = 0;
        // The searched cell is 36 by 40 pixels, mostly above the pen. Only near-white pixels
        // count, which the dark background cannot supply, and a glyph needs more than 40 of the
        // 1440.
        for (int y = pen.y - 36; y < pen.y + 4; ++y)
            for (int x = pen.x; x < pen.x + 36; ++x)
                if (shot.At(x, y).r > 200 && shot.At(x, y).g > 200) ++bright;
        EXPECT_GT(bright, 40);
    }
}

}  // namespace
}  // namespace ash::test
