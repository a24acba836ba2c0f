/*
 * Renders small scenes through the render system into a 64x64 offscreen target and checks the
 * result in two ways: by counters such as draw calls and instances, and by pixels read back where
 * known world points project. The fixture builds the camera, sun, target and a shared grey
 * material before each test, and the helpers add boxes and sample colours. A test changes the
 * scene, calls Render, then samples, since both pixels and counters describe the latest Render.
 * Two tests count heap allocations after warm-up frames, and the last one goes through a PNG file
 * instead of the target.
 */
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "bench/common/AllocationCounter.h"
#include "tests/engine/render/GpuFixture.h"

#include <filesystem>

namespace ash::test {
namespace {

/// A scene with a camera at (0, 0, -6) looking at the origin, a sun from above-behind the camera and a
/// render system drawing into a small offscreen target.
class RenderSystemTest : public GpuTest {
protected:
    // A fatal failure in the base SetUp only leaves that function, so it has to be asked for here
    // before the device is dereferenced. The render system is given the renderer and the target by
    // reference, so both must exist before it is added.
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        renderer = std::make_unique<Renderer>(*device);
        target = std::make_unique<RenderTarget>(64, 64);
        system = &scene().AddSystem<RenderSystem>(*renderer, *target);
        Node* eye = scene().CreateNode("camera");
        eye->SetPosition({0.f, 0.f, -6.f});
        camera = eye->AddComponent<Camera>();
        camera->clearColor = {0.f, 0.f, 0.f, 1.f};
        Node* sun = scene().CreateNode("sun");
        // Normalised, this direction has a z part of 1 / sqrt(1.25) = 0.894427. That is the
        // diffuse factor for a face looking straight down -z, and the lit screenshot test relies
        // on it.
        sun->SetForward({0.f, -0.5f, 1.f});
        Light* light = sun->AddComponent<Light>();
        light->color = glm::vec4(1.f);
        light->ambientColor = glm::vec4(0.2f);
        // Unlit, so a box pixel equals this colour whatever the sun does, and tests can compare
        // against a plain 0.5 grey.
        grey = std::make_shared<Material>(ShaderKind::Unlit, "grey");
        grey->SetMainColor({0.5f, 0.5f, 0.5f, 1.f});
    }

    Scene& scene() { return app.GetScene(); }

    // All boxes start out with the same mesh and the same material object. A test that wants to
    // change one box calls GetMaterial() on it, which gives that renderer its own copy; editing
    // `grey` itself would recolour every box still sharing it.
    MeshRenderer* AddBox(glm::vec3 position, Node* parent = nullptr) {
        Node* node = scene().CreateNode("box", parent);
        node->SetPosition(position);
        auto* r = node->AddComponent<MeshRenderer>();
        r->SetMesh(box);
        r->SetSharedMaterial(grey);
        return r;
    }

    // Reads the whole target back on each call and projects through the main camera, even if
    // another camera drew the pixel. The point must be on the visible surface: for a unit box at
    // the origin that is z = -0.5, not its centre, as perspective would shift an off-axis sample.
    glm::u8vec4 PixelAt(glm::vec3 world) {
        const Image image = CaptureScreenshot(*device, {target.get()});
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return image.At(int(p.x), int(p.y));
    }

    /// A pixel `offset` pixels (x right, y down) from where a world point lands.
    glm::u8vec4 PixelNear(const Image& image, glm::vec3 world, glm::vec2 offset) {
        // Takes an image already captured, so many samples can share one readback. The offset is
        // added after projection and is therefore in pixels at any distance.
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return image.At(int(std::floor(p.x + offset.x)), int(std::floor(p.y + offset.y)));
    }

    Application app;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
    // Non-owning: the system and the camera belong to the scene inside `app`.
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<const Mesh> box = std::make_shared<Mesh>(MakeBox());
    std::shared_ptr<Material> grey;
};

// Covers four reasons to be skipped: a disabled component, an inactive node, an inactive parent
// and a missing mesh. Of five renderers only the first box may be collected.
TEST_F(RenderSystemTest, DrawsOnlyEnabledRenderersOnActiveNodes) {
    AddBox({0.f, 0.f, 0.f});
    AddBox({1.f, 0.f, 0.f})->SetEnabled(false);
    AddBox({-1.f, 0.f, 0.f})->GetNode().SetActive(false);
    Node* hidden = scene().CreateNode("hidden");
    AddBox({0.f, 1.f, 0.f}, hidden);
    hidden->SetActive(false);
    scene().CreateNode("empty")->AddComponent<MeshRenderer>();  // no mesh: nothing to draw

    system->Render(scene());
    EXPECT_EQ(system->CollectedCount(), 1u);
    EXPECT_EQ(system->Stats().instances, 1);
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, -0.5f}), {0.5f, 0.5f, 0.5f}));
    // The disabled box would span x from 0.5 to 1.5, so this point lies on its front face if it is
    // drawn by mistake.
    EXPECT_TRUE(ColorNear(PixelAt({1.2f, 0.f, -0.5f}), {0.f, 0.f, 0.f})) << "the disabled box is not drawn";
}

TEST_F(RenderSystemTest, TintingOneRendererLeavesTheOthersAlone) {
    MeshRenderer* left = AddBox({-1.f, 0.f, 0.f});
    AddBox({1.f, 0.f, 0.f});
    // GetMaterial() detaches the left box from the shared grey before the tint is written, which
    // is why the right box keeps its colour.
    left->GetMaterial().SetMainColor({1.f, 0.f, 0.f, 1.f});
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({-1.f, 0.f, -0.5f}), {1.f, 0.f, 0.f}));
    EXPECT_TRUE(ColorNear(PixelAt({1.f, 0.f, -0.5f}), {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(system->Stats().drawCalls, 1) << "the tinted copy still batches: its colour goes per instance";
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndHonourTheirLayers) {
    MeshRenderer* onLayer5 = AddBox({0.f, 0.f, 0.f});
    onLayer5->GetNode().SetLayer(5);
    // Every layer bit is set except bit 5, so the camera still sees all other layers.
    camera->cullingMask = ~(1 << 5);
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, -0.5f}), {0.f, 0.f, 0.f})) << "layer 5 is masked out";

    // A second camera drawn later (higher depth) that clears only depth and sees layer 5.
    Node* overlayEye = scene().CreateNode("overlay");
    // Same position as the main camera, so PixelAt, which projects through the main one, also
    // finds what the overlay draws.
    overlayEye->SetPosition({0.f, 0.f, -6.f});
    Camera* overlay = overlayEye->AddComponent<Camera>();
    overlay->depth = 1.f;
    overlay->clear = CameraClear::DepthOnly;
    overlay->cullingMask = 1 << 5;
    // The overlay (depth 1) draws the box first, then the main camera (depth 2) clears colour to
    // black and skips layer 5, so nothing of the box is left.
    camera->depth = 2.f;  // now drawn after the overlay, and it clears colour
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, -0.5f}), {0.f, 0.f, 0.f})) << "the clearing camera drew last";
    // With depth 0 the main camera clears first. The overlay then clears depth alone and its grey
    // box stays on screen.
    camera->depth = 0.f;
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, -0.5f}), {0.5f, 0.5f, 0.5f}));
}

TEST_F(RenderSystemTest, SteadyFramesAllocateNothing) {
    // A grid of 20 by 25 boxes, x from -3 to 2.7 and y from -3 to 4.2, ten units from the camera
    // so that none is culled. GetMaterial() gives each box its own material copy, so the frames
    // being counted handle 500 separate materials.
    for (int i = 0; i < 500; ++i) AddBox({float(i % 20) * 0.3f - 3.f, float(i / 20) * 0.3f - 3.f, 4.f})->GetMaterial();
    // Warm-up: buffers that grow on first use reach their size here, before the count is taken.
    for (int i = 0; i < 3; ++i) system->Render(scene());
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 10; ++i) system->Render(scene());
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    EXPECT_EQ(system->Stats().instances, 500);
}

TEST_F(RenderSystemTest, RigPartsDrawAtTheirBonesWithOneTint) {
    Node* monster = scene().CreateNode("monster");
    Node* left = scene().CreateNode("left", monster);
    Node* right = scene().CreateNode("right", monster);
    left->SetLocalPosition({-1.5f, 0.f, 0.f});
    right->SetLocalPosition({1.5f, 0.f, 0.f});
    auto* rig = monster->AddComponent<SkinnedMeshRenderer>();
    rig->SetSharedMaterial(grey);
    // Each part is tied to a node that serves as its bone. The material belongs to the rig, so the
    // single tint below reaches both parts.
    rig->AddPart(*left, box);
    rig->AddPart(*right, box);
    AddBox({0.f, -2.f, 0.f});  // another user of the shared material
    rig->GetMaterial().SetMainColor({1.f, 0.f, 0.f, 1.f});

    system->Render(scene());
    // Two rig parts and one box: each part is collected as an item of its own.
    EXPECT_EQ(system->CollectedCount(), 3u);
    EXPECT_EQ(system->Stats().drawCalls, 1) << "the tinted rig batches with the grey box";
    EXPECT_TRUE(ColorNear(PixelAt({-1.5f, 0.f, -0.5f}), {1.f, 0.f, 0.f}));
    EXPECT_TRUE(ColorNear(PixelAt({1.5f, 0.f, -0.5f}), {1.f, 0.f, 0.f}));
    EXPECT_TRUE(ColorNear(PixelAt({0.f, -2.f, -0.5f}), {0.5f, 0.5f, 0.5f}));

    // Only the bone moves; the parts are not added again. The next Render must pick up the new
    // transform, leaving black at the old place and red two units higher.
    right->SetLocalPosition({1.5f, 2.f, 0.f});
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({1.5f, 0.f, -0.5f}), {0.f, 0.f, 0.f})) << "the part left with its bone";
    EXPECT_TRUE(ColorNear(PixelAt({1.5f, 2.f, -0.5f}), {1.f, 0.f, 0.f}));
}

TEST_F(RenderSystemTest, OutlineRingsTheBodyJustOutsideItsSilhouette) {
    MeshRenderer* body = AddBox({0.f, 0.f, 0.f});
    // Doubling the unit box puts its faces at -1 and 1, which is where the edge points below come
    // from.
    body->GetNode().SetLocalScale(glm::vec3(2.f));
    auto* outline = body->GetNode().AddComponent<Outline>();
    outline->color = {0.f, 1.f, 0.f, 1.f};
    outline->width = 3.f;

    // The front face's edge midpoints, and which way is outwards on screen from each.
    struct Edge {
        glm::vec3 world;
        glm::vec2 out;
    };
    // World y points up but screen y points down, so the top edge (y = 1) has the outward
    // direction (0, -1).
    const Edge edges[] = {{{1.f, 0.f, -1.f}, {1.f, 0.f}}, {{-1.f, 0.f, -1.f}, {-1.f, 0.f}},
                          {{0.f, 1.f, -1.f}, {0.f, -1.f}}, {{0.f, -1.f, -1.f}, {0.f, 1.f}}};
    // With a width of 3 pixels, 1.5 pixels out lands in the middle of the ring and 6 pixels out is
    // past it. Two pixels inwards must still show the body, so the outline may not creep over it.
    // Expecting black means no ring at all.
    const auto ring = [&](glm::vec3 expected) {
        system->Render(scene());
        const Image image = CaptureScreenshot(*device, {target.get()});
        for (const Edge& e : edges) {
            SCOPED_TRACE(testing::Message() << "edge " << e.world.x << ", " << e.world.y);
            EXPECT_TRUE(ColorNear(PixelNear(image, e.world, e.out * 1.5f), expected)) << "just outside";
            EXPECT_TRUE(ColorNear(PixelNear(image, e.world, e.out * 6.f), {0.f, 0.f, 0.f})) << "beyond the width";
            EXPECT_TRUE(ColorNear(PixelNear(image, e.world, -e.out * 2.f), {0.5f, 0.5f, 0.5f})) << "inside";
        }
        EXPECT_TRUE(ColorNear(PixelNear(image, {0.f, 0.f, -1.f}, {0.f, 0.f}), {0.5f, 0.5f, 0.5f}));
    };
    ring({0.f, 1.f, 0.f});
    EXPECT_EQ(system->Stats().outlines, 1);
    outline->SetColor({1.f, 0.f, 1.f, 1.f});  // animated from frame to frame
    ring({1.f, 0.f, 1.f});
    outline->SetEnabled(false);
    ring({0.f, 0.f, 0.f});
    EXPECT_EQ(system->Stats().outlines, 0);

    // Whatever stands in front hides the outline, as it hides the body.
    outline->SetEnabled(true);
    // The wall's front face is 2.95 units from the camera and starts at x = 0.3, a slope of about
    // 0.1. The body's right edge is at x = 1 and 5 units away, a slope of 0.2, so it falls behind
    // the wall, while the left edge at -0.2 stays uncovered.
    MeshRenderer* wall = AddBox({1.3f, 0.f, -3.f});  // covers the right edge on screen
    wall->GetNode().SetLocalScale({2.f, 4.f, 0.1f});
    // No colour is set, so the wall shows the default white and can be told from both body and
    // outline.
    wall->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit));
    system->Render(scene());
    const Image image = CaptureScreenshot(*device, {target.get()});
    EXPECT_TRUE(ColorNear(PixelNear(image, edges[0].world, {1.5f, 0.f}), {1.f, 1.f, 1.f}));
    EXPECT_TRUE(ColorNear(PixelNear(image, edges[1].world, {-1.5f, 0.f}), {1.f, 0.f, 1.f}));
}

TEST_F(RenderSystemTest, ParticlesFaceTheCameraAndTakeTheRunTimeTint) {
    Node* node = scene().CreateNode("sparks");
    // The node stays inactive while the component is set up, so playOnEnable is already false when
    // the node is switched on. The one particle then comes from Emit alone.
    node->SetActive(false);
    auto* sparks = node->AddComponent<ParticleSystem>();
    sparks->playOnEnable = false;
    // Zero speed and a point emitter keep the particle at the origin, where the samples expect it.
    sparks->startSpeed = 0.f;
    sparks->startSize = 2.f;
    sparks->startColor = ColorRange(glm::vec4(1.f, 0.f, 0.f, 1.f));
    sparks->shape.type = EmitterShapeType::Point;
    auto glow = std::make_shared<Material>(ShaderKind::Unlit, "glow");
    // Added onto a black background, the particle's own colour is what ends up in the target.
    glow->MakeAdditive();
    sparks->material.asset = glow;
    node->SetActive(true);
    sparks->Emit(1);

    system->Render(scene());
    EXPECT_EQ(system->Stats().particles, 1);
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, 0.f}), {1.f, 0.f, 0.f}));
    // A size of 2 gives a radius of 1. The point (0.9, 0.9) is inside the square that carries the
    // dot but about 1.27 from its centre.
    EXPECT_TRUE(ColorNear(PixelAt({0.9f, 0.9f, 0.f}), {0.f, 0.f, 0.f})) << "a round dot leaves the corners out";

    // The tint multiplies the start colour: (0.5, 1, 1) times (1, 0, 0) gives (0.5, 0, 0).
    sparks->SetColor({0.5f, 1.f, 1.f, 1.f});
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, 0.f}), {0.5f, 0.f, 0.f})) << "living particles take the tint";

    // Seen from the side the particle is still a full dot, not a square seen edge-on.
    camera->GetNode().SetPosition({-6.f, 0.f, 0.f});
    // A yaw of 90 degrees turns the view from +z to +x, so the camera at x = -6 still looks at the
    // origin.
    camera->GetNode().SetEulerAngles({0.f, 90.f, 0.f});
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, 0.f}), {0.5f, 0.f, 0.f}));
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.5f, 0.f}), {0.5f, 0.f, 0.f}));
}

TEST_F(RenderSystemTest, LinesDrawAsTexturedRibbonsFacingTheCamera) {
    auto* line = scene().CreateNode("beam")->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<glm::vec3>{{-2.f, 0.f, 0.f}, {2.f, 0.f, 0.f}});
    line->SetWidth(0.6f, 0.6f);
    line->startColor = {1.f, 0.f, 0.f, 1.f};
    line->endColor = {0.f, 0.f, 1.f, 1.f};
    system->Render(scene());
    // Halfway along the line red and blue mix evenly.
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, 0.f}), {0.5f, 0.f, 0.5f}, 8));
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.6f, 0.f}), {0.f, 0.f, 0.f})) << "outside the width";

    // Black and white halves, tiled once per unit: u = distance from the start (+ offset).
    const uint8_t halves[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    // Nearest filtering keeps the two texels sharp. The line starts at x = -2, so x = -1.75 gives
    // u = 0.25 (black), x = -1.25 gives 0.75 (white), and x = 0.25 gives 2.25, which wraps to
    // 0.25.
    line->GetMaterial().SetMainTexture(
        std::make_shared<Texture2D>(2, 1, TextureFormat::Rgba8, halves, TextureSettings{.linear = false, .repeat = true}));
    // White at both ends, so the gradient no longer colours the texture.
    line->startColor = line->endColor = glm::vec4(1.f);
    line->textureMode = LineTextureMode::Tile;
    line->textureTiling = 1.f;
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({-1.75f, 0.f, 0.f}), {0.f, 0.f, 0.f}));
    EXPECT_TRUE(ColorNear(PixelAt({-1.25f, 0.f, 0.f}), {1.f, 1.f, 1.f}));
    EXPECT_TRUE(ColorNear(PixelAt({0.25f, 0.f, 0.f}), {0.f, 0.f, 0.f})) << "repeats";
    // At x = -1.75, u moves from 0.25 to 0.75, from the black half into the white one.
    line->textureOffset = 0.5f;
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({-1.75f, 0.f, 0.f}), {1.f, 1.f, 1.f})) << "scrolled half a repeat";

    // From straight above the ribbon turns its face up.
    camera->GetNode().SetPosition({0.f, 6.f, 0.f});
    camera->GetNode().SetEulerAngles({90.f, 0.f, 0.f});
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({-1.75f, 0.f, 0.f}), {1.f, 1.f, 1.f}));
    EXPECT_TRUE(ColorNear(PixelAt({-1.75f, 0.f, 0.6f}), {0.f, 0.f, 0.f}));
}

TEST_F(RenderSystemTest, SteadyFramesWithRigsEffectsAndLinesAllocateNothing) {
    for (int i = 0; i < 20; ++i) {
        Node* monster = scene().CreateNode("monster");
        monster->SetPosition({float(i % 5) - 2.f, float(i / 5) - 2.f, 2.f});
        Node* arm = scene().CreateNode("arm", monster);
        arm->SetLocalPosition({0.3f, 0.f, 0.f});
        auto* rig = monster->AddComponent<SkinnedMeshRenderer>();
        rig->SetSharedMaterial(grey);
        // The root node can be a bone too. The quaternion is written w first, so this is no
        // rotation, and the last argument shrinks the box to 0.3.
        rig->AddPart(*monster, box, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(0.3f));
        rig->AddPart(*arm, box, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(0.1f));
        rig->GetMaterial().SetMainColor({float(i) / 20.f, 0.5f, 0.5f, 1.f});
        if (i % 4 == 0) monster->AddComponent<Outline>();
        auto* sparks = monster->AddComponent<ParticleSystem>();
        sparks->rateOverTime = 40.f;
        sparks->startLifetime = 0.5f;
        sparks->startSpeed = 0.5f;
        sparks->startSize = 0.05f;
        auto* line = monster->AddComponent<LineRenderer>();
        line->SetPositions(std::vector<glm::vec3>{{0.f, 0.f, 0.f}, {0.f, 0.3f, 0.f}, {0.3f, 0.3f, 0.f}});
        // The points are relative to the monster's node, so all twenty lines can use the same
        // coordinates.
        line->useWorldSpace = false;
        line->textureScrollSpeed = 1.f;
    }
    const auto frame = [&] {
        app.RunFrames(1, 1.f / 30.f);
        system->Render(scene());
    };
    // Sixty frames are two seconds, four particle lifetimes, so the number of living particles has
    // levelled off before counting starts.
    for (int i = 0; i < 60; ++i) frame();
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    // Every fourth of 20 monsters has an outline, which makes 5, and each rig has two parts to
    // ring: 10.
    EXPECT_EQ(system->Stats().outlines, 10);
    // Forty particles a second living half a second is about 20 per monster, roughly 400 in all;
    // 200 leaves a wide margin.
    EXPECT_GT(system->Stats().particles, 200);
}

TEST_F(RenderSystemTest, NoCameraClearsToBlack) {
    // The log level is global, so it is put back right after the one Render that runs without a
    // camera.
    log::SetLevel(log::Level::Off);
    AddBox({0.f, 0.f, 0.f});
    camera->SetEnabled(false);
    system->Render(scene());
    log::SetLevel(log::Level::Info);
    EXPECT_EQ(system->Stats().instances, 0);
    EXPECT_TRUE(ColorNear(CaptureScreenshot(*device, {target.get()}).At(32, 32), {0.f, 0.f, 0.f}));
}

TEST_F(RenderSystemTest, RenderSceneWritesTheCamerasViewAsPng) {
    MeshRenderer* lit = AddBox({0.f, 0.f, 0.f});
    // This is the box's own copy, so switching it to Lit leaves `grey` unlit. Without specular and
    // rim light only the ambient and diffuse terms remain, which can be worked out by hand.
    Material& m = lit->GetMaterial();
    m.SetShader(ShaderKind::Lit);
    m.SetFloat(material::kSpecular, 0.f);
    m.SetFloat(material::kRimStrength, 0.f);
    camera->SetEnabled(false);  // a dedicated screenshot camera need not render every frame

    const std::string path = ArtefactPath("render_scene.png");
    // A PNG left by an earlier run would otherwise load and pass in place of this one.
    std::filesystem::remove(path);
    ASSERT_TRUE(RenderScene(scene(), *camera, path));
    const std::optional<Image> shot = Image::Load(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(glm::ivec2(shot->Width(), shot->Height()), target->Size());
    // Grey 0.5 times (0.2 + 0.894427) gives about 0.547 at this point of the front face.
    const glm::vec3 centre = camera->WorldToScreenPoint({0.f, 0.f, -0.5f});
    // Lambert: ambient 0.2 plus the sun 26.6 degrees off the face normal.
    EXPECT_TRUE(ColorNear(shot->At(int(centre.x), int(centre.y)), glm::vec3(0.5f * (0.2f + 0.894427f))));

    log::SetLevel(log::Level::Off);
    // This application has a camera but no render system, so RenderScene has nothing to draw with
    // and must return false.
    Application bare;
    Camera* orphan = bare.GetScene().CreateNode("c")->AddComponent<Camera>();
    EXPECT_FALSE(RenderScene(bare.GetScene(), *orphan, ArtefactPath("never.png"))) << "no render system";
    EXPECT_FALSE(RenderScene(scene(), *camera, "/nonexistent/dir/shot.png")) << "unwritable path";
    log::SetLevel(log::Level::Info);
}

}  // namespace
}  // namespace ash::test
