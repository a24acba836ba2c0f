#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/AllocationProbe.h"
#include "tests/engine/render/GpuFixture.h"

#include <filesystem>

namespace ash::test {
namespace {

/// A scene with a camera at (0, 0, -6) looking at the origin, a sun from above-behind the camera and a
/// render system drawing into a small offscreen target.
class RenderSystemTest : public GpuTest {
protected:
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
        sun->SetForward({0.f, -0.5f, 1.f});
        Light* light = sun->AddComponent<Light>();
        light->color = glm::vec4(1.f);
        light->ambientColor = glm::vec4(0.2f);
        grey = std::make_shared<Material>(ShaderKind::Unlit, "grey");
        grey->SetMainColor({0.5f, 0.5f, 0.5f, 1.f});
    }

    Scene& scene() { return app.GetScene(); }

    MeshRenderer* AddBox(glm::vec3 position, Node* parent = nullptr) {
        Node* node = scene().CreateNode("box", parent);
        node->SetPosition(position);
        auto* r = node->AddComponent<MeshRenderer>();
        r->SetMesh(box);
        r->SetSharedMaterial(grey);
        return r;
    }

    glm::u8vec4 PixelAt(glm::vec3 world) {
        const Image image = CaptureScreenshot(*device, {target.get()});
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return image.At(int(p.x), int(p.y));
    }

    Application app;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<const Mesh> box = std::make_shared<Mesh>(MakeBox());
    std::shared_ptr<Material> grey;
};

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
    EXPECT_TRUE(ColorNear(PixelAt({1.2f, 0.f, -0.5f}), {0.f, 0.f, 0.f})) << "the disabled box is not drawn";
}

TEST_F(RenderSystemTest, TintingOneRendererLeavesTheOthersAlone) {
    MeshRenderer* left = AddBox({-1.f, 0.f, 0.f});
    AddBox({1.f, 0.f, 0.f});
    left->GetMaterial().SetMainColor({1.f, 0.f, 0.f, 1.f});
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({-1.f, 0.f, -0.5f}), {1.f, 0.f, 0.f}));
    EXPECT_TRUE(ColorNear(PixelAt({1.f, 0.f, -0.5f}), {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(system->Stats().drawCalls, 2) << "the tinted copy is its own batch";
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndHonourTheirLayers) {
    MeshRenderer* onLayer5 = AddBox({0.f, 0.f, 0.f});
    onLayer5->GetNode().SetLayer(5);
    camera->cullingMask = ~(1 << 5);
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, -0.5f}), {0.f, 0.f, 0.f})) << "layer 5 is masked out";

    // A second camera drawn later (higher depth) that clears only depth and sees layer 5.
    Node* overlayEye = scene().CreateNode("overlay");
    overlayEye->SetPosition({0.f, 0.f, -6.f});
    Camera* overlay = overlayEye->AddComponent<Camera>();
    overlay->depth = 1.f;
    overlay->clear = CameraClear::DepthOnly;
    overlay->cullingMask = 1 << 5;
    camera->depth = 2.f;  // now drawn after the overlay, and it clears colour
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, -0.5f}), {0.f, 0.f, 0.f})) << "the clearing camera drew last";
    camera->depth = 0.f;
    system->Render(scene());
    EXPECT_TRUE(ColorNear(PixelAt({0.f, 0.f, -0.5f}), {0.5f, 0.5f, 0.5f}));
}

TEST_F(RenderSystemTest, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 500; ++i) AddBox({float(i % 20) * 0.3f - 3.f, float(i / 20) * 0.3f - 3.f, 4.f})->GetMaterial();
    for (int i = 0; i < 3; ++i) system->Render(scene());
    const uint64_t before = AllocationCount();
    for (int i = 0; i < 10; ++i) system->Render(scene());
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(system->Stats().instances, 500);
}

TEST_F(RenderSystemTest, NoCameraClearsToBlack) {
    log::SetLevel(spdlog::level::off);
    AddBox({0.f, 0.f, 0.f});
    camera->SetEnabled(false);
    system->Render(scene());
    log::SetLevel(spdlog::level::info);
    EXPECT_EQ(system->Stats().instances, 0);
    EXPECT_TRUE(ColorNear(CaptureScreenshot(*device, {target.get()}).At(32, 32), {0.f, 0.f, 0.f}));
}

TEST_F(RenderSystemTest, RenderSceneWritesTheCamerasViewAsPng) {
    MeshRenderer* lit = AddBox({0.f, 0.f, 0.f});
    Material& m = lit->GetMaterial();
    m.SetShader(ShaderKind::Lit);
    m.SetFloat(material::kSpecular, 0.f);
    m.SetFloat(material::kRimStrength, 0.f);
    camera->SetEnabled(false);  // a dedicated screenshot camera need not render every frame

    const std::string path = ArtefactPath("render_scene.png");
    std::filesystem::remove(path);
    ASSERT_TRUE(RenderScene(scene(), *camera, path));
    const std::optional<Image> shot = Image::Load(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(glm::ivec2(shot->Width(), shot->Height()), target->Size());
    const glm::vec3 centre = camera->WorldToScreenPoint({0.f, 0.f, -0.5f});
    // Lambert: ambient 0.2 plus the sun 26.6 degrees off the face normal.
    EXPECT_TRUE(ColorNear(shot->At(int(centre.x), int(centre.y)), glm::vec3(0.5f * (0.2f + 0.894427f))));

    log::SetLevel(spdlog::level::off);
    Application bare;
    Camera* orphan = bare.GetScene().CreateNode("c")->AddComponent<Camera>();
    EXPECT_FALSE(RenderScene(bare.GetScene(), *orphan, ArtefactPath("never.png"))) << "no render system";
    EXPECT_FALSE(RenderScene(scene(), *camera, "/nonexistent/dir/shot.png")) << "unwritable path";
    log::SetLevel(spdlog::level::info);
}

}  // namespace
}  // namespace ash::test
