// Layout and draw-list building of a HUD-sized canvas: 62 elements (panels, icons, radial and bar gauges,
// buttons, a joystick's rings, 10 texts in four scripts with inline colour tags) on a portrait phone screen,
// with the real system fonts and glyph atlas (CPU side only: no GPU is needed to build the list). Reports
// allocations per frame; a steady HUD should make none.
#include "bench/common/AllocationCounter.h"
#include "engine/render/Font.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "engine/ui/draw/UIFontAtlas.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace ash;

struct Hud {
    Application app;
    Scene& scene = app.GetScene();
    UISystem ui;
    FontSet fonts;
    UIFontAtlas atlas{fonts};
    std::vector<UIText*> texts;
    std::vector<UIImage*> gauges;
    size_t elements = 0;

    Hud() {
        ui.SetScreenSize({540, 1164});
        ui.SetFont(&atlas);
        Node* canvas = scene.CreateNode("hud");
        canvas->AddComponent<Canvas>()->referenceResolution = {1248.f, 2688.f};
        auto icon = Sprite::Generate("icon", 64, 64, [](int x, int y) {
            return std::array<uint8_t, 4>{uint8_t(x * 4), uint8_t(y * 4), 128, 255};
        });
        auto element = [&](Node* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
            Node* n = scene.CreateNode("element", parent);
            auto* rt = n->AddComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = anchor;
            rt->anchoredPosition = position;
            rt->sizeDelta = size;
            ++elements;
            return n;
        };
        // Top bar: a panel with coin, level and rank widgets.
        Node* top = element(canvas, {0.5f, 1.f}, {0, -120}, {1200, 200});
        top->AddComponent<UIImage>()->color = {0, 0, 0, 0.5f};
        for (int i = 0; i < 4; ++i) {
            Node* slot = element(top, {0.125f + 0.25f * float(i), 0.5f}, {0, 0}, {260, 160});
            slot->AddComponent<UIImage>()->color = {1, 1, 1, 0.2f};
            element(slot, {0.2f, 0.5f}, {0, 0}, {100, 100})->AddComponent<UIImage>()->SetSprite(icon);
            auto* bar = element(slot, {0.6f, 0.3f}, {0, 0}, {140, 20})->AddComponent<UIImage>();
            bar->fillMethod = FillMethod::Horizontal;
            bar->fillAmount = 0.6f;
            gauges.push_back(bar);
        }
        // Monster panel: portrait, hit-point and experience bars.
        Node* panel = element(canvas, {0.f, 1.f}, {260, -420}, {480, 260});
        panel->AddComponent<UIImage>()->color = {0.1f, 0.1f, 0.2f, 0.8f};
        element(panel, {0.25f, 0.5f}, {0, 0}, {200, 200})->AddComponent<UIImage>()->SetSprite(icon);
        for (int i = 0; i < 4; ++i) {
            auto* bar = element(panel, {0.7f, 0.8f - 0.2f * float(i)}, {0, 0}, {220, 30})->AddComponent<UIImage>();
            bar->fillMethod = FillMethod::Horizontal;
            bar->fillAmount = 0.3f + 0.1f * float(i);
            gauges.push_back(bar);
        }
        // Two ability buttons with radial cooldown gauges and icons, and five small buttons.
        for (int i = 0; i < 2; ++i) {
            Node* b = element(canvas, {1.f, 0.f}, {-200.f - 320.f * float(i), 300}, {280, 280});
            b->AddComponent<UIImage>()->SetSprite(icon);
            b->AddComponent<Button>();
            auto* cooldown = element(b, {0.5f, 0.5f}, {0, 0}, {280, 280})->AddComponent<UIImage>();
            cooldown->color = {0, 0, 0, 0.6f};
            cooldown->fillMethod = FillMethod::Radial360;
            cooldown->fillOrigin = FillOrigin::Top;
            cooldown->fillAmount = 0.4f;
            gauges.push_back(cooldown);
            element(b, {0.5f, 0.5f}, {0, 0}, {160, 160})->AddComponent<UIImage>()->SetSprite(icon);
        }
        for (int i = 0; i < 5; ++i) {
            Node* b = element(canvas, {1.f, 1.f}, {-100, -420.f - 180.f * float(i)}, {140, 140});
            b->AddComponent<UIImage>()->SetSprite(icon);
            b->AddComponent<Button>();
            element(b, {0.5f, 0.5f}, {0, 0}, {90, 90})->AddComponent<UIImage>()->SetSprite(icon);
            element(b, {1.f, 1.f}, {-10, -10}, {40, 40})->AddComponent<UIImage>()->color = {1, 0, 0, 1};  // badge
        }
        // Rivals left: a row each with a flag and a name plate, between two separators.
        Node* rivals = element(canvas, {0.f, 0.5f}, {200, 0}, {360, 420});
        rivals->AddComponent<UIImage>()->color = {0, 0, 0, 0.3f};
        for (int i = 0; i < 3; ++i) {
            element(rivals, {0.2f, 0.8f - 0.3f * float(i)}, {0, 0}, {80, 60})->AddComponent<UIImage>()->SetSprite(icon);
            element(rivals, {0.65f, 0.8f - 0.3f * float(i)}, {0, 0}, {220, 70})->AddComponent<UIImage>()->color = {1, 1, 1, 0.15f};
        }
        for (float y : {0.98f, 0.02f})
            element(rivals, {0.5f, y}, {0, 0}, {340, 4})->AddComponent<UIImage>()->color = {1, 1, 1, 0.5f};
        // Joystick rings and knob.
        Node* stick = element(canvas, {0.f, 0.f}, {300, 400}, {400, 400});
        stick->AddComponent<UIImage>()->color = {1, 1, 1, 0.3f};
        element(stick, {0.5f, 0.5f}, {0, 0}, {300, 300})->AddComponent<UIImage>()->color = {1, 1, 1, 0.2f};
        element(stick, {0.5f, 0.5f}, {40, 20}, {160, 160})->AddComponent<UIImage>()->SetSprite(icon);
        // Ten texts: values in the top bar, the monster's name and level, two rich banners, a timer.
        const char* lines[] = {"1 250", "Lv 12", "Rank 3", "x2",
                               "<b>Grumpy Golem</b>", "Level <color=#FFD700>7</color>",
                               "<color=#FF4040>Boss</color> incoming!", "Привет 你好 안녕 かな",
                               "Possess a monster to fight", "01:23"};
        for (int i = 0; i < 10; ++i) {
            Node* n = element(canvas, {0.5f, 0.5f}, {0.f, 800.f - 150.f * float(i)}, {900, 120});
            auto* t = n->AddComponent<UIText>();
            t->text = lines[i];
            t->fontSize = i % 3 == 0 ? 72.f : 48.f;
            t->alignment = TextAnchor(i % 9);
            t->bestFit = i == 8;
            t->color = {1, 1, 1, 1};
            texts.push_back(t);
        }
    }
};

void Report(benchmark::State& state, const Hud& hud, uint64_t allocations) {
    state.counters["elements"] = double(hud.elements);
    state.counters["vertices"] = double(hud.ui.DrawList().vertices.size());
    state.counters["batches"] = double(hud.ui.DrawList().batches.size());
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
}

// Everything as laid out the frame before: positions and gauges move, nothing changes its text.
void BM_HudSteady(benchmark::State& state) {
    Hud hud;
    for (int i = 0; i < 3; ++i) hud.ui.Layout(hud.scene);
    int frame = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        ++frame;
        for (UIImage* g : hud.gauges) g->fillAmount = float(frame % 100) * 0.01f;
        hud.texts[3]->color.a = float(frame % 60) / 60.f;  // a fading label
        hud.ui.Layout(hud.scene);
        benchmark::DoNotOptimize(hud.ui.DrawList().vertices.data());
    }
    Report(state, hud, bench::AllocationCount() - before);
}
BENCHMARK(BM_HudSteady);

// A score counter and the timer change their text every frame: two texts laid out again per frame.
void BM_HudTwoTextsChanging(benchmark::State& state) {
    Hud hud;
    for (int i = 0; i < 3; ++i) hud.ui.Layout(hud.scene);
    int frame = 0;
    std::string score, timer;
    const auto step = [&] {
        ++frame;
        score = std::to_string(1000 + frame % 1000);
        timer = std::to_string(frame % 60);
        hud.texts[0]->text = score;
        hud.texts[9]->text = timer;
        hud.ui.Layout(hud.scene);
    };
    // Every figure once first: the digits' glyphs are rasterised into the atlas on first sight, which is a
    // cost of the first frames, not of a steady HUD.
    for (int i = 0; i < 1000; ++i) step();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(hud.ui.DrawList().vertices.data());
    }
    Report(state, hud, bench::AllocationCount() - before);
}
BENCHMARK(BM_HudTwoTextsChanging);

}  // namespace
