/*
 * Draws the interface through the real renderer into an offscreen target and checks single pixels
 * of the result. The fixture builds a scene with a camera, a sun and a canvas, and registers
 * interface layout, scene rendering and interface drawing as systems, so that running a frame
 * takes components through layout and a draw list to the target. Expected colours are worked out
 * from material, light and blend values, and helpers turn world or canvas points into pixels. The
 * window and the GPU device are shared by the suite; the rest is made anew for each test. A
 * separate test covers the row order of picture files.
 */
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "engine/ui/draw/UIFontAtlas.h"
#include "engine/ui/draw/UIRenderSystem.h"
#include "engine/ui/draw/UIRenderer.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace ash {
namespace {

::testing::AssertionResult ColorNear(glm::u8vec4 actual, glm::vec3 expected, int tolerance = 4) {
    // Expected colours are given in 0 to 1 and compared as bytes, each channel on its own, with
    // the pixel's alpha ignored. Values above 1 are clamped, as they are when written to an 8-bit
    // target.
    const glm::ivec3 e(glm::round(glm::clamp(expected, 0.f, 1.f) * 255.f));
    const glm::ivec3 a(actual.r, actual.g, actual.b);
    const glm::ivec3 d = glm::abs(a - e);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << a.x << ", " << a.y << ", " << a.z << ") expected (" << e.x
                                         << ", " << e.y << ", " << e.z << ") +-" << tolerance;
}

// Source-over blending with straight alpha. Half-transparent green over the clear colour (0.1,
// 0.1, 0.2) gives (0.05, 0.55, 0.1).
glm::vec3 Blend(glm::vec4 over, glm::vec3 under) { return glm::vec3(over) * over.a + under * (1.f - over.a); }

// All texels are equal, so a sample inside the drawn image gives this colour however the sprite is
// scaled or filtered.
std::shared_ptr<Sprite> Solid(const char* name, glm::u8vec4 c) {
    return Sprite::Generate(name, 8, 8, [c](int, int) { return std::array<uint8_t, 4>{c.r, c.g, c.b, c.a}; });
}

// A portrait frame of the default window size drawn offscreen: a camera at (0, 0, -6) looking at the origin,
// a sun from above-behind it, the scene's render system and the interface drawn over it. The canvas keeps its
// reference resolution, so canvas units are not pixels here.
class UIDrawTest : public ::testing::Test {
protected:
    static constexpr glm::vec3 kClear{0.1f, 0.1f, 0.2f};

    static void SetUpTestSuite() {
        // The final 0 keeps a value already present in the environment, so a run can choose
        // another video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!window) {
#if defined(__SANITIZE_ADDRESS__)
            // The GL driver keeps a little state from its start-up and from its first draw of our kind that
            // nothing frees or points at any more by the end; leak checking is about our code, not the driver's.
            __lsan::ScopedDisabler driverState;
#endif
            window = Window::Create({.title = "ui draw tests", .hidden = true});
            // Leaves window null, which the first assertion in SetUp turns into a failure of each
            // test.
            if (!window) return;
            device = std::make_unique<GpuDevice>();
            // This small draw makes the driver set up its first-draw state while the disabler
            // above is still in scope; it ends with the enclosing block. The renderer needs no
            // font atlas here because the triangle is not text.
            UIRenderer warmUp(*device, nullptr);
            RenderTarget scratch(4, 4);
            UIDrawList list;
            list.Begin({}, false, glm::mat4(1.f));
            list.Triangle({{0, 0}, {0, 0}, glm::vec4(1.f)}, {{4, 0}, {1, 0}, glm::vec4(1.f)}, {{0, 4}, {0, 1}, glm::vec4(1.f)});
            warmUp.Draw(list, {&scratch}, nullptr);
        }
    }
    // A failed assertion here ends SetUp, and gtest then skips the test body, so the tests can use
    // the window, fonts and renderers without checking them.
    void SetUp() override {
        ASSERT_NE(window, nullptr) << "no window with a GL 3.3 context (see the 'render' log above)";
        fonts = std::make_unique<FontSet>();
        ASSERT_TRUE(fonts->IsUsable());
        // A small first atlas, so laying out the test's text grows it before the frame is drawn.
        atlas = std::make_unique<UIFontAtlas>(*fonts, 64);
        ui.SetFont(atlas.get());
        renderer = std::make_unique<Renderer>(*device);
        // Shares its atlas with the interface system: texture coordinates laid out against one
        // atlas mean nothing in another.
        uiRenderer = std::make_unique<UIRenderer>(*device, atlas.get());
        ASSERT_TRUE(uiRenderer->IsReady());
        target = std::make_unique<RenderTarget>(Window::kDefaultWidth, Window::kDefaultHeight);
        // Added out of drawing order on purpose: the systems' orders put the interface over the scene.
        scene().AddSystem<UIRenderSystem>(*uiRenderer, ui, *target);
        scene().AddSystem<RenderSystem>(*renderer, *target);

        Node* eye = scene().CreateNode("camera");
        eye->SetPosition({0.f, 0.f, -6.f});
        camera = eye->AddComponent<Camera>();
        camera->clearColor = glm::vec4(kClear, 1.f);
        Node* sun = scene().CreateNode("sun");
        // The light travels down and away from the camera. On a face turned straight to the camera
        // its cosine is 1 / sqrt(1 + 0.25) = 0.894427, the figure used for the box's expected
        // colour.
        sun->SetForward({0.f, -0.5f, 1.f});
        Light* light = sun->AddComponent<Light>();
        light->color = glm::vec4(1.f);
        light->ambientColor = glm::vec4(0.2f);

        canvasNode = scene().CreateNode("canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        canvas->referenceResolution = {1248.f, 2688.f};
    }

    // Checked after each test because the device is shared, so an error is reported by the test
    // that caused it and not by a later one.
    void TearDown() override { EXPECT_TRUE(device->CheckErrors("ui draw test")); }

    Scene& scene() { return app.GetScene(); }

    // Both anchors are one point, given as fractions of the parent with y up: {0.5, 0.2} is
    // halfway across and a fifth of the way from the bottom. With equal anchors sizeDelta is the
    // element's full size.
    Node* Element(Node* parent, glm::vec2 anchor, glm::vec2 size) {
        Node* n = scene().CreateNode("element", parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = size;
        return n;
    }

    Image Shot() { return CaptureScreenshot(*device, {target.get()}); }
    /// A world point's pixel in the shot (top row first, as the image is).
    glm::ivec2 PixelOf(glm::vec3 world) const {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return {int(p.x), int(p.y)};
    }
    /// A point of the canvas (units, y up) in the shot.
    glm::ivec2 PixelOf(glm::vec2 canvasPoint) const {
        const glm::vec2 p = canvasPoint * ui.ScaleFactor(*canvas);
        // Canvas y grows upwards and image rows grow downwards, so rows are counted back from the
        // last one: canvas y 0 lands on row Size().y - 1.
        return {int(p.x), target->Size().y - 1 - int(p.y)};
    }

    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<GpuDevice> device;
    Application app{Application::Settings{.render = true}};
    // Created from app's scene, so it must stay declared after app.
    UISystem& ui = scene().AddSystem<UISystem>();
    // The atlas uses the fonts and the interface renderer uses the atlas. Members are destroyed in
    // reverse order, so each user goes before what it uses; keep this order.
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<UIFontAtlas> atlas;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UIRenderer> uiRenderer;
    std::unique_ptr<RenderTarget> target;
    Camera* camera = nullptr;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UIDrawTest, ScreenshotOfASceneWithAFilledImageAndMultilingualText) {
    // The 3D scene: a lit box and a tinted, transparent sphere in front of its right edge.
    const glm::vec3 boxCentre(-0.5f, 1.f, 0.f), sphereCentre(0.5f, 1.f, -1.f);
    Node* boxNode = scene().CreateNode("box");
    boxNode->SetPosition(boxCentre);
    auto* box = boxNode->AddComponent<MeshRenderer>();
    box->SetMesh(std::make_shared<Mesh>(MakeBox({1.2f, 1.2f, 1.2f})));
    Material& boxMaterial = box->GetMaterial();
    boxMaterial.SetMainColor({0.8f, 0.3f, 0.2f, 1.f});
    // Without specular and rim light only the ambient and diffuse parts remain, which is what the
    // expected colour adds up.
    boxMaterial.SetFloat(material::kSpecular, 0.f);
    boxMaterial.SetFloat(material::kRimStrength, 0.f);

    Node* sphereNode = scene().CreateNode("sphere");
    sphereNode->SetPosition(sphereCentre);
    auto* sphere = sphereNode->AddComponent<MeshRenderer>();
    sphere->SetMesh(std::make_shared<Mesh>(MakeSphere(0.6f, 48, 24)));
    auto glass = std::make_shared<Material>(ShaderKind::Unlit, "glass");
    glass->MakeTransparent();
    sphere->SetSharedMaterial(glass);
    const glm::vec4 tint{0.f, 1.f, 0.f, 0.5f};
    sphere->GetMaterial().SetMainColor(tint);

    // The interface: a half radial fill from six o'clock clockwise (the left half), and a line of four scripts.
    const glm::u8vec4 gold{230, 200, 40, 255};
    Node* imageNode = Element(canvasNode, {0.5f, 0.2f}, {500, 500});
    auto* image = imageNode->AddComponent<UIImage>();
    image->SetSprite(Solid("gold", gold));
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = FillOrigin::Bottom;
    image->fillAmount = 0.5f;

    Node* textNode = Element(canvasNode, {0.5f, 0.9f}, {1200, 160});
    auto* text = textNode->AddComponent<UIText>();
    text->text = "Hello Привет 你好 안녕 かな";
    text->fontSize = 80.f;
    text->alignment = TextAnchor::MiddleCenter;

    app.RunFrames(1);

    const std::string path = std::string(ASH_UI_ARTEFACTS) + "/ui_screenshot.png";
    // The pixels are checked on the picture read back from disk, so saving and loading are tested
    // along with the drawing.
    ASSERT_TRUE(SaveScreenshot(*device, {target.get()}, path));
    const std::optional<Image> saved = Image::Load(path);
    ASSERT_TRUE(saved);
    const Image& shot = *saved;
    auto at = [&](glm::ivec2 p) { return shot.At(p.x, p.y); };

    // Ambient 0.2 plus the sun's cosine, as its colour is white. Red comes to 0.8 * 1.094427 =
    // 0.8755, or 223 as a byte.
    const glm::vec3 lit = glm::vec3(boxMaterial.MainColor()) * (0.2f + 0.894427f);
    EXPECT_TRUE(ColorNear(at(PixelOf(boxCentre - glm::vec3(0.f, 0.f, 0.6f))), lit)) << "box centre";
    // Half of the tint over the lit box: green is 0.5 + 0.5 * 0.328 = 0.664. Over the background,
    // at x 0.85, it is 0.55.
    EXPECT_TRUE(ColorNear(at(PixelOf(glm::vec3(0.f, 1.f, -1.f))), Blend(tint, lit))) << "sphere over the box";
    EXPECT_TRUE(ColorNear(at(PixelOf(glm::vec3(0.85f, 1.f, -1.f))), Blend(tint, kClear))) << "sphere over the sky";
    EXPECT_TRUE(ColorNear(shot.At(5, 5), kClear)) << "background";

    // Either side of the fill's vertical edge through the image's centre.
    const Rect r = imageNode->GetComponent<RectTransform>()->WorldRect();
    const glm::vec2 c = r.Center();
    const glm::vec3 goldColor = glm::vec3(gold) / 255.f;
    // The image reaches 250 units from its centre, so all these points are inside it, and 20 units
    // to either side keeps the samples off the edge itself.
    for (float dy : {-150.f, -50.f, 50.f, 150.f}) {
        SCOPED_TRACE(dy);
        EXPECT_TRUE(ColorNear(at(PixelOf(c + glm::vec2(-20.f, dy))), goldColor)) << "filled side";
        EXPECT_TRUE(ColorNear(at(PixelOf(c + glm::vec2(20.f, dy))), kClear)) << "unfilled side";
    }

    // Every script left visible marks inside its own glyph cells.
    EXPECT_GT(atlas->Atlas().Size().x, 64) << "the atlas grew between layout and drawing";
    const TextLayoutResult& layout = text->LastLayout();
    EXPECT_EQ(layout.lineCount, 1);
    const Rect tr = textNode->GetComponent<RectTransform>()->WorldRect();
    const glm::vec2 boxTopLeft = glm::round(glm::vec2(tr.min.x, tr.min.y + tr.size.y) * ui.ScaleFactor(*canvas));
    for (char32_t cp : {U'H', U'П', U'你', U'안', U'か'}) {
        SCOPED_TRACE(uint32_t(cp));
        const auto g = std::find_if(layout.glyphs.begin(), layout.glyphs.end(),
                                    [&](const PlacedGlyph& p) { return p.codepoint == cp; });
        ASSERT_NE(g, layout.glyphs.end());
        const int penX = int(boxTopLeft.x + g->pen.x);
        // pen.y runs down from the box's top while boxTopLeft.y is measured up from the bottom of
        // the screen. Their difference is the baseline's height, which is then turned into a row
        // counted from the top.
        const int penRow = target->Size().y - int(boxTopLeft.y - g->pen.y);
        const int em = int(g->size);
        int marked = 0;
        // Searches a square of one em standing on the baseline. Needing more than 150 in all three
        // channels leaves out the background, about (26, 26, 51), so only bright strokes count.
        for (int y = penRow - em; y < penRow; ++y)
            for (int x = penX; x < penX + em; ++x)
                if (shot.At(x, y).r > 150 && shot.At(x, y).g > 150 && shot.At(x, y).b > 150) ++marked;
        EXPECT_GT(marked, em) << "bright pixels in a " << em << " px cell";
    }
}

TEST_F(UIDrawTest, WorldSpacePanelsStandInTheSceneBehindWhatIsInFront) {
    Node* boxNode = scene().CreateNode("box");
    auto* box = boxNode->AddComponent<MeshRenderer>();
    box->SetMesh(std::make_shared<Mesh>(MakeBox()));
    box->GetMaterial().SetShader(ShaderKind::Unlit);
    box->GetMaterial().SetMainColor({0.f, 0.f, 1.f, 1.f});

    // A red panel in front of the box's left half and a green one hidden behind its middle, 0.6 m square.
    auto panel = [&](glm::vec3 position, glm::u8vec4 c) {
        Node* n = scene().CreateNode("panel");
        n->SetPosition(position);
        auto* world = n->AddComponent<Canvas>();
        world->mode = CanvasMode::WorldSpace;
        // 60 units show as 0.6 m, so a world-space canvas has 100 units to the metre.
        world->worldSize = {60.f, 60.f};
        Node* child = Element(n, {0.5f, 0.5f}, {0, 0});
        // Replaces the zero size given above: the image now fills the whole panel.
        child->GetComponent<RectTransform>()->Stretch();
        child->AddComponent<UIImage>()->SetSprite(Solid("panel", c));
    };
    // Covers x -0.55 to 0.05 and y -0.3 to 0.3. A point 0.25 above its centre is still red, and
    // one 0.4 above shows the box behind it.
    panel({-0.25f, 0.f, -1.f}, {255, 0, 0, 255});
    panel({0.f, 0.f, 1.f}, {0, 255, 0, 255});
    app.RunFrames(1);
    const Image shot = Shot();
    auto at = [&](glm::vec3 p) { return shot.At(PixelOf(p).x, PixelOf(p).y); };

    EXPECT_TRUE(ColorNear(at({-0.25f, 0.f, -1.f}), {1.f, 0.f, 0.f})) << "panel centre";
    EXPECT_TRUE(ColorNear(at({-0.25f, 0.25f, -1.f}), {1.f, 0.f, 0.f})) << "inside its 0.6 m";
    EXPECT_TRUE(ColorNear(at({-0.25f, 0.4f, -1.f}), {0.f, 0.f, 1.f})) << "past its top edge: the box";
    EXPECT_TRUE(ColorNear(at({0.3f, 0.f, -0.5f}), {0.f, 0.f, 1.f})) << "the hidden panel stays behind the box";
    EXPECT_EQ(uiRenderer->Stats().skippedBatches, 0);

    camera->SetEnabled(false);
    app.RunFrames(1);
    // Each panel makes one batch, so both are counted as skipped. The count belongs to the latest
    // frame; the one before gave 0.
    EXPECT_EQ(uiRenderer->Stats().skippedBatches, 2) << "no camera to see world-space panels through";
}

TEST_F(UIDrawTest, SpritesUploadOnFirstUseEvenAfterTheirImageIsGoneAndAreFreedWhenUnused) {
    Node* n = Element(canvasNode, {0.5f, 0.5f}, {400, 400});
    auto* image = n->AddComponent<UIImage>();
    image->SetSprite(Solid("once", {255, 0, 255, 255}));
    ui.Layout(scene());
    // Removed (and its sprite with it) before the frame is drawn, as end-of-frame destruction does.
    scene().Destroy(n);
    scene().FlushDestroyed();
    // The systems are run by hand, scene first, because RunFrames would lay the interface out
    // again and lose the removed image from the draw list. What is drawn must come from the list
    // built before the removal.
    scene().GetSystem<RenderSystem>()->Render(scene());
    scene().GetSystem<UIRenderSystem>()->Render(scene());
    EXPECT_TRUE(ColorNear(Shot().At(target->Size().x / 2, target->Size().y / 2), {1.f, 0.f, 1.f}));
    EXPECT_EQ(uiRenderer->CachedTextureCount(), 1u);

    // Five frames without the sprite outlast a lifetime of 3, so its texture is dropped.
    uiRenderer->SetTextureLifetime(3);
    app.RunFrames(5);
    EXPECT_EQ(uiRenderer->CachedTextureCount(), 0u);
    EXPECT_TRUE(ColorNear(Shot().At(target->Size().x / 2, target->Size().y / 2), kClear));
}

TEST_F(UIDrawTest, TheInterfaceFollowsTheOutputSize) {
    Node* n = Element(canvasNode, {1.f, 1.f}, {200, 200});
    n->GetComponent<RectTransform>()->pivot = {1.f, 1.f};
    // No sprite is set, so the image shows as a plain rectangle of its colour.
    n->AddComponent<UIImage>()->color = {1.f, 1.f, 1.f, 1.f};
    app.RunFrames(1);
    // Nothing here tells the interface system the new size; the next frame has to pass it on from
    // the target.
    target->Resize(300, 200);
    app.RunFrames(1);
    EXPECT_EQ(ui.ScreenSize(), glm::vec2(300, 200));
    const Image shot = Shot();
    // One pixel in from the right and top edges of the 300 by 200 shot; the next sample is near
    // the opposite corner, outside the element.
    EXPECT_TRUE(ColorNear(shot.At(298, 1), {1.f, 1.f, 1.f})) << "still pinned to the top-right corner";
    EXPECT_TRUE(ColorNear(shot.At(2, 198), kClear));
}

// Sprites are read bottom row first for the GPU; pictures read after them still come top row first.
TEST(SpriteFiles, LoadingASpriteLeavesOtherPictureReadsUnflipped) {
    const std::string path = std::string(ASH_UI_ARTEFACTS) + "/two_rows.png";
    Image picture(2, 2, glm::u8vec4(0, 0, 255, 255));
    // Row 0 becomes red and row 1 stays blue, so an upside-down read shows in a single pixel.
    picture.Set(0, 0, glm::u8vec4(255, 0, 0, 255));
    picture.Set(1, 0, glm::u8vec4(255, 0, 0, 255));
    ASSERT_TRUE(picture.WritePng(path));
    const auto sprite = Sprite::LoadFile(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rgba[0], 0) << "the sprite's first row is the picture's bottom (blue)";
    // Must come after the sprite is loaded: read before it, the picture could not show a flip
    // setting left behind by the sprite loader.
    const auto back = Image::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->At(0, 0), glm::u8vec4(255, 0, 0, 255));
}

}  // namespace
}  // namespace ash
