// Frame cost of drawing the arena at the phone-shaped default size, offscreen (llvmpipe here): N box
// monsters on a floor, each with its own tinted material (as possessed monsters have), or all sharing one.
#include "bench/common/AllocationCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Gpu {
    std::unique_ptr<ash::Window> window;
    std::unique_ptr<ash::GpuDevice> device;
    std::unique_ptr<ash::Renderer> renderer;
};

Gpu& SharedGpu() {
    static Gpu gpu = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Gpu g;
        g.window = ash::Window::Create({.title = "render bench", .vsync = false, .hidden = true});
        if (g.window) {
            g.device = std::make_unique<ash::GpuDevice>();
            g.renderer = std::make_unique<ash::Renderer>(*g.device);
        }
        return g;
    }();
    return gpu;
}

void BuildArena(ash::Scene& scene, int monsters, bool ownMaterials) {
    ash::Node* eye = scene.CreateNode("camera");
    eye->SetPosition({0.f, 14.f, -16.f});
    eye->LookAt({0.f, 0.f, 2.f});
    eye->AddComponent<ash::Camera>()->fieldOfView = 50.f;
    scene.CreateNode("sun")->AddComponent<ash::Light>()->GetNode().SetForward({0.3f, -1.f, 0.5f});

    auto floorMaterial = std::make_shared<ash::Material>(ash::ShaderKind::Lit, "floor");
    floorMaterial->SetMainColor({0.35f, 0.55f, 0.35f, 1.f});
    auto* floor = scene.CreateNode("floor")->AddComponent<ash::MeshRenderer>();
    floor->SetMesh(std::make_shared<ash::Mesh>(ash::MakePlane(40.f, 40.f, 8, 8)));
    floor->SetSharedMaterial(floorMaterial);

    // Monsters fill the part of the arena the portrait view shows: 8 m across, 14 m deep.
    const float width = 8.f, depth = 14.f;
    const int columns = std::max(1, int(std::lround(std::sqrt(float(monsters) * width / depth))));
    const int rows = (monsters + columns - 1) / columns;
    const float dx = width / float(columns), dz = depth / float(rows);
    const float size = std::min(0.8f, 0.8f * std::min(dx, dz));
    auto body = std::make_shared<ash::Mesh>(ash::MakeBox({size, size * 1.25f, size}));
    auto grey = std::make_shared<ash::Material>(ash::ShaderKind::Lit, "monster");
    grey->SetMainColor({0.6f, 0.6f, 0.6f, 1.f});
    for (int i = 0; i < monsters; ++i) {
        ash::Node* node = scene.CreateNode("monster");
        node->SetPosition({(float(i % columns) + 0.5f) * dx - width * 0.5f, size * 0.625f,
                           (float(i / columns) + 0.5f) * dz - depth * 0.5f + 2.f});
        node->SetEulerAngles({0.f, float(i * 37 % 360), 0.f});
        auto* r = node->AddComponent<ash::MeshRenderer>();
        r->SetMesh(body);
        r->SetSharedMaterial(grey);
        if (ownMaterials) r->GetMaterial().SetMainColor({float(i % 7) / 7.f, 0.5f, 1.f - float(i % 5) / 5.f, 1.f});
    }
}

void BM_RenderFrame(benchmark::State& state) {
    Gpu& gpu = SharedGpu();
    if (!gpu.window) {
        state.SkipWithError("no window with a GL 3.3 context");
        return;
    }
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    auto& system = scene.AddSystem<ash::RenderSystem>(*gpu.renderer, *gpu.window);
    BuildArena(scene, int(state.range(0)), state.range(1) != 0);
    for (int i = 0; i < 3; ++i) system.Render(scene);
    gpu.device->Finish();

    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) {
        system.Render(scene);
        gpu.device->Finish();  // count the rasterisation, not just the submission
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(double(ash::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["draw calls"] = double(system.Stats().drawCalls);
    state.counters["triangles"] = double(system.Stats().triangles);
    state.counters["culled"] = double(system.Stats().culled);
    const glm::ivec2 size = system.OutputSize();
    // ASH_RENDER_BENCH_PNG=<folder> keeps a picture of each configuration, to check what was measured.
    if (const char* folder = std::getenv("ASH_RENDER_BENCH_PNG")) {
        const std::string name = std::string(folder) + "/bench_render_" + std::to_string(state.range(0)) +
                                 (state.range(1) ? "_own" : "_shared") + ".png";
        ash::RenderScene(scene, *scene.FindFirst<ash::Camera>(), name);
    }
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) +
                   (state.range(1) ? " own materials" : " shared material"));
}

BENCHMARK(BM_RenderFrame)->ArgNames({"monsters", "own"})->Args({12, 1})->Args({500, 1})->Args({500, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
