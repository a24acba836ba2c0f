/*
 * Checks the vertices and batches that UISystem::Layout builds from a scene. Each test sets up its
 * own Application, Scene and UISystem, adds canvases and graphics as nodes, calls Layout and then
 * reads DrawList(). The list stays as the last Layout left it, so a change to the scene shows
 * after another Layout.
 */
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "tests/engine/ui/FakeFont.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

TEST(UIDrawList, CanvasesDrawBySortOrderWithTiesInSceneOrder) {
    Application app;
    Scene& scene = app.GetScene();
    UISystem ui;
    struct Layer {
        int sortOrder;
        float red;  // tells the layers apart in the vertices
    };
    const Layer layers[] = {{2, 0.1f}, {0, 0.2f}, {2, 0.3f}, {-1, 0.4f}, {0, 0.5f}};
    for (const Layer& l : layers) {
        Node* n = scene.CreateNode("canvas");
        n->AddComponent<Canvas>()->sortOrder = l.sortOrder;
        n->AddComponent<UIImage>()->color = {l.red, 0.f, 0.f, 1.f};
    }
    ui.Layout(scene);
    // Sorted by order, the reds are 0.4 (-1), 0.2 and 0.5 (both 0), then 0.1 and 0.3 (both 2);
    // equal orders keep their creation order.
    const float expected[] = {0.4f, 0.2f, 0.5f, 0.1f, 0.3f};
    const auto& vertices = ui.DrawList().vertices;
    // An image is two triangles, six vertices, so layer i starts at vertex i * 6. The assert stops
    // the test before the loop could index past the end.
    ASSERT_EQ(vertices.size(), 5u * 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(vertices[i * 6].color.r, expected[i]) << "layer " << i;
}

TEST(UIDrawList, AnElementScaledToNothingLeavesNothingToDrawTapOrFocus) {
    Application app;
    Scene& scene = app.GetScene();
    UISystem ui;
    FakeFont font;
    ui.SetScreenSize({1248, 2688});
    ui.SetFont(&font);
    Node* canvas = scene.CreateNode("canvas");
    canvas->AddComponent<Canvas>();
    Node* button = scene.CreateNode("button", canvas);
    button->AddComponent<RectTransform>()->sizeDelta = {300.f, 100.f};
    button->AddComponent<UIImage>();
    Node* label = scene.CreateNode("label", button);
    auto* labelBox = label->AddComponent<RectTransform>();
    labelBox->sizeDelta = {200.f, 60.f};
    auto* text = label->AddComponent<UIText>();
    text->text = "NEXT";
    text->bestFit = true;
    ui.Layout(scene);
    // Proves that the unscaled button draws, so the empty lists below are due to the scale.
    ASSERT_FALSE(ui.DrawList().vertices.empty());
    // The second scale flattens y alone: one collapsed axis must be enough to drop the element.
    for (glm::vec3 scale : {glm::vec3(0.f), glm::vec3(1.f, 0.f, 1.f)}) {
        button->SetLocalScale(scale);
        ui.Layout(scene);
        EXPECT_TRUE(ui.DrawList().vertices.empty()) << scale.x << " x " << scale.y;
        // The scale is set on the parent button, so the label's box must collapse through the
        // hierarchy, in both axes even when x keeps scale 1.
        EXPECT_EQ(labelBox->WorldRect().size, glm::vec2(0.f)) << "no box left to tap or focus below it";
    }
    button->SetLocalScale(glm::vec3(0.5f));
    ui.Layout(scene);
    EXPECT_FALSE(ui.DrawList().vertices.empty()) << "a smaller element still draws";
}

TEST(UIDrawList, BatchesSplitByTextureAndKeepTheirSpriteAlive) {
    Application app;
    Scene& scene = app.GetScene();
    UISystem ui;
    FakeFont font;
    ui.SetScreenSize({1248, 2688});
    ui.SetFont(&font);
    Node* canvas = scene.CreateNode("canvas");
    canvas->AddComponent<Canvas>();
    auto sprite = Sprite::Generate("dot", 2, 2, [](int, int) { return std::array<uint8_t, 4>{255, 0, 0, 255}; });
    std::weak_ptr<const Sprite> watch = sprite;
    // The argument is a typed null pointer used as a tag: its type picks the component and it is
    // never dereferenced.
    auto add = [&](auto kind) {
        Node* n = scene.CreateNode("element", canvas);
        n->AddComponent<RectTransform>();
        if constexpr (std::is_same_v<decltype(kind), UIText*>) {
            n->AddComponent<UIText>()->text = "t";
        } else {
            n->AddComponent<UIImage>()->SetSprite(sprite);
        }
        return n;
    };
    add((UIImage*)nullptr);
    add((UIImage*)nullptr);
    add((UIText*)nullptr);
    add((UIText*)nullptr);
    add((UIImage*)nullptr);
    // Sits between two images. With no glyphs it must not open a batch of its own, so those images
    // still merge into 2 * 6 = 12 vertices.
    Node* empty = scene.CreateNode("empty text", canvas);
    empty->AddComponent<RectTransform>();
    empty->AddComponent<UIText>();
    add((UIImage*)nullptr);
    ui.Layout(scene);

    const auto& batches = ui.DrawList().batches;
    ASSERT_EQ(batches.size(), 3u) << "image pair, text pair, images around an empty text";
    EXPECT_EQ(batches[0].texture, sprite->id);
    EXPECT_FALSE(batches[0].coverage);
    EXPECT_EQ(batches[0].vertexCount, 12u);
    EXPECT_TRUE(batches[1].coverage);
    EXPECT_EQ(batches[1].vertexCount, 12u);
    EXPECT_EQ(batches[2].texture, sprite->id);
    EXPECT_EQ(batches[2].vertexCount, 12u);

    // The images go away at the end of the frame, before drawing: the list still holds their sprite.
    for (size_t i = 0; i < canvas->ChildCount(); ++i)
        if (canvas->Child(i)->GetComponent<UIImage>()) scene.Destroy(canvas->Child(i));
    scene.FlushDestroyed();
    // With the nodes destroyed and this pointer dropped, the batches are the remaining owners of
    // the sprite.
    sprite.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(ui.DrawList().batches[0].sprite.get(), watch.lock().get());
    ui.Layout(scene);
    EXPECT_TRUE(watch.expired()) << "released with the next list";
}

}  // namespace
}  // namespace ash::test
