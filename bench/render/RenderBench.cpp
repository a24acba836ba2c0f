// Frame cost of drawing the arena at the phone-shaped default size, offscreen (llvmpipe here): N box
// monsters on a floor, each with its own tinted material (as possessed monsters have), or all sharing one;
// and N monsters as the game has them: rigs of rigid parts on swinging bones, each tinted, each with a small
// particle emitter, measured as whole frames (simulation and drawing) and as headless frames.
#include "bench/common/AllocationCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Members are destroyed in reverse order, so the renderer goes before the device it was built on,
// and the window goes last.
struct Gpu {
    std::unique_ptr<ash::Window> window;
    std::unique_ptr<ash::GpuDevice> device;
    std::unique_ptr<ash::Renderer> renderer;
};

// Built on the first call and kept until the program exits, so the configurations share one window
// and device. If the window can't be created, the device and renderer stay null; callers must test
// the window before using either.
Gpu& SharedGpu() {
    static Gpu gpu = [] {
        // The last argument, 0, leaves a value already in the environment alone, so another video
        // driver can be chosen from outside. It has to be set before the window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Gpu g;
        // With vsync off, frames are not held back to a display's refresh rate, which would hide
        // their real cost.
        g.window = ash::Window::Create({.title = "render bench", .vsync = false, .hidden = true});
        if (g.window) {
            g.device = std::make_unique<ash::GpuDevice>();
            g.renderer = std::make_unique<ash::Renderer>(*g.device);
        }
        return g;
    }();
    return gpu;
}

/// The camera, the sun and the floor every benchmark arena shares.
void BuildStage(ash::Scene& scene) {
    ash::Node* eye = scene.CreateNode("camera");
    eye->SetPosition({0.f, 14.f, -16.f});
    // The look-at point is the middle of the monster grid, which Place shifts 2 m along Z. Move
    // one and the other has to follow.
    eye->LookAt({0.f, 0.f, 2.f});
    eye->AddComponent<ash::Camera>()->fieldOfView = 50.f;
    scene.CreateNode("sun")->AddComponent<ash::Light>()->GetNode().SetForward({0.3f, -1.f, 0.5f});
    auto floorMaterial = std::make_shared<ash::Material>(ash::ShaderKind::Lit, "floor");
    floorMaterial->SetMainColor({0.35f, 0.55f, 0.35f, 1.f});
    auto* floor = scene.CreateNode("floor")->AddComponent<ash::MeshRenderer>();
    floor->SetMesh(std::make_shared<ash::Mesh>(ash::MakePlane(40.f, 40.f, 8, 8)));
    floor->SetSharedMaterial(floorMaterial);
}

/// Monsters fill the part of the arena the portrait view shows, 8 m across and 14 m deep, in a grid.
struct MonsterGrid {
    static constexpr float kWidth = 8.f, kDepth = 14.f;
    int columns;
    float dx, dz, size;

    // Picks a column count that makes the cells roughly square, then sizes the monsters to 80% of
    // the smaller cell side, capped at 0.8 m. For 12 monsters: 3 columns, 4 rows, cells of 2.67 by
    // 3.5 m, size 0.8. For 500: 17 columns, 30 rows, size about 0.37. The lower bound of 1 keeps a
    // count of zero from dividing by zero columns.
    explicit MonsterGrid(int monsters)
        : columns(std::max(1, int(std::lround(std::sqrt(float(monsters) * kWidth / kDepth))))) {
        const int rows = (monsters + columns - 1) / columns;
        dx = kWidth / float(columns);
        dz = kDepth / float(rows);
        size = std::min(0.8f, 0.8f * std::min(dx, dz));
    }
    // Fills row by row and returns cell centres, hence the half-cell offset. With 12 monsters,
    // index 4 is column 1, row 1, which lands at x 0, z 0.25.
    glm::vec3 Place(int i, float height) const {
        return {(float(i % columns) + 0.5f) * dx - kWidth * 0.5f, height,
                (float(i / columns) + 0.5f) * dz - kDepth * 0.5f + 2.f};
    }
};

void BuildArena(ash::Scene& scene, int monsters, bool ownMaterials) {
    BuildStage(scene);
    const MonsterGrid grid(monsters);
    const float size = grid.size;
    auto body = std::make_shared<ash::Mesh>(ash::MakeBox({size, size * 1.25f, size}));
    auto grey = std::make_shared<ash::Material>(ash::ShaderKind::Lit, "monster");
    grey->SetMainColor({0.6f, 0.6f, 0.6f, 1.f});
    for (int i = 0; i < monsters; ++i) {
        ash::Node* node = scene.CreateNode("monster");
        // 0.625 is half of the 1.25 height factor, so the box stands on the floor.
        node->SetPosition(grid.Place(i, size * 0.625f));
        // 37 shares no factor with 360, so headings repeat only after 360 monsters; index 10 faces
        // 10 degrees.
        node->SetEulerAngles({0.f, float(i * 37 % 360), 0.f});
        auto* r = node->AddComponent<ash::MeshRenderer>();
        r->SetMesh(body);
        r->SetSharedMaterial(grey);
        // The tint goes through the renderer's own material: setting it on grey would recolour all
        // the monsters. The two remainders give 35 different colours.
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
    // Untimed frames take the first-use work, and the Finish after them drains the queue, so
    // neither is charged to the first measured iteration.
    for (int i = 0; i < 3; ++i) system.Render(scene);
    gpu.device->Finish();

    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) {
        system.Render(scene);
        gpu.device->Finish();  // count the rasterisation, not just the submission
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(double(ash::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    // These figures come from the renderer's statistics after the loop, so they describe a frame
    // and not a sum over iterations.
    state.counters["draw calls"] = double(system.Stats().drawCalls);
    state.counters["triangles"] = double(system.Stats().triangles);
    state.counters["culled"] = double(system.Stats().culled);
    const glm::ivec2 size = system.OutputSize();
    // ASH_RENDER_BENCH_PNG=<folder> keeps a picture of each configuration, to check what was measured.
    if (const char* folder = std::getenv("ASH_RENDER_BENCH_PNG")) {
        const std::string name = std::string(folder) + "/bench_render_" + std::to_string(state.range(0)) +
                                 (state.range(1) ? "_own" : "_shared") + ".png";
        // The camera can be dereferenced unchecked because BuildStage creates one. The picture is
        // drawn after the timing and counters are done, so it doesn't affect them.
        ash::RenderScene(scene, *scene.FindFirst<ash::Camera>(), name);
    }
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) +
                   (state.range(1) ? " own materials" : " shared material"));
}

// Wall-clock time is used because llvmpipe rasterises on worker threads, whose work the main
// thread's CPU time would leave out.
BENCHMARK(BM_RenderFrame)->ArgNames({"monsters", "own"})->Args({12, 1})->Args({500, 1})->Args({500, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

/// Swings a rig's arms, as an animator would: every bone's matrix changes every frame.
class ArmSwing final : public ash::Component {
    ASH_COMPONENT(ArmSwing)
    ash::Ref<ash::Node> left;
    // Both arms must be assigned before the first update, since OnUpdate dereferences them without
    // a check.
    ash::Ref<ash::Node> right;
    float phase = 0.f;

protected:
    void OnUpdate() override {
        // Time advances the angle by 4 radians per second, so a full swing takes about 1.57 s, or
        // some 94 frames at 60 per second. The phase keeps the rigs out of step with each other.
        const float t = float(GetScene()->GetTime().GameTime()) * 4.f + phase;
        left->SetLocalEulerAngles({std::sin(t) * 40.f, 0.f, 0.f});
        right->SetLocalEulerAngles({-std::sin(t) * 40.f, 0.f, 0.f});
    }
};

struct MonsterMeshes {
    std::shared_ptr<ash::Mesh> body, head, arm;
};

/// Monsters as in BuildArena's layout, each a rig of four parts (body, head, two arms) with its own tint and
/// a small emitter of glowing motes; the first few are possessed (outlined).
void BuildRigArena(ash::Scene& scene, int monsters) {
    BuildStage(scene);
    const MonsterGrid grid(monsters);
    const float s = grid.size;
    // All sizes scale with s, and the rigs share these three meshes. The body fills 0 to 0.8 s in
    // height and the head 0.8 to 1.2 s, so they stack without a gap.
    const MonsterMeshes meshes{std::make_shared<ash::Mesh>(ash::MakeBox({s * 0.7f, s * 0.8f, s * 0.6f})),
                               std::make_shared<ash::Mesh>(ash::MakeBox({s * 0.45f, s * 0.4f, s * 0.45f})),
                               std::make_shared<ash::Mesh>(ash::MakeBox({s * 0.15f, s * 0.5f, s * 0.15f}))};
    auto grey = std::make_shared<ash::Material>(ash::ShaderKind::Lit, "monster");
    grey->SetMainColor({0.6f, 0.6f, 0.6f, 1.f});
    auto mote = std::make_shared<ash::Material>(ash::ShaderKind::Unlit, "mote");
    mote->MakeAdditive();
    for (int i = 0; i < monsters; ++i) {
        ash::Node* root = scene.CreateNode("monster");
        root->SetPosition(grid.Place(i, 0.f));
        root->SetEulerAngles({0.f, float(i * 37 % 360), 0.f});
        ash::Node* left = scene.CreateNode("leftArm", root);
        ash::Node* right = scene.CreateNode("rightArm", root);
        left->SetLocalPosition({-s * 0.45f, s * 0.75f, 0.f});
        right->SetLocalPosition({s * 0.45f, s * 0.75f, 0.f});
        auto* rig = root->AddComponent<ash::SkinnedMeshRenderer>();
        rig->SetSharedMaterial(grey);
        rig->AddPart(*root, meshes.body, {0.f, s * 0.4f, 0.f});
        rig->AddPart(*root, meshes.head, {0.f, s * 1.f, 0.f});
        // The arm is 0.5 s long and hangs half its length below its bone, which puts its top end
        // at the shoulder, so rotating the bone swings it from there.
        rig->AddPart(*left, meshes.arm, {0.f, -s * 0.25f, 0.f});
        rig->AddPart(*right, meshes.arm, {0.f, -s * 0.25f, 0.f});
        rig->GetMaterial().SetMainColor({float(i % 7) / 7.f, 0.5f, 1.f - float(i % 5) / 5.f, 1.f});
        auto* swing = root->AddComponent<ArmSwing>();
        swing->left = left;
        swing->right = right;
        swing->phase = float(i);
        // The outlined count is fixed at four at most: a third of a 12-monster arena, but under
        // one percent of 500.
        if (i < 4) root->AddComponent<ash::Outline>()->width = 3.f;

        ash::Node* emitter = scene.CreateNode("motes", root);
        emitter->SetLocalPosition({0.f, s * 1.3f, 0.f});
        // The emitter stays inactive until its settings are filled in, so it doesn't start with
        // default values.
        emitter->SetActive(false);
        auto* ps = emitter->AddComponent<ash::ParticleSystem>();
        // Eight motes a second, each living one second, settle at about 8 per monster, or roughly
        // 4000 in the arena of 500.
        ps->rateOverTime = 8.f;
        ps->startLifetime = 1.f;
        ps->startSpeed = ash::FloatRange(0.3f, 0.6f);
        ps->startSize = ash::FloatRange(0.05f, 0.1f);
        ps->startColor = ash::ColorRange(glm::vec4(1.f, 0.8f, 0.3f, 1.f), glm::vec4(1.f, 0.4f, 0.1f, 1.f));
        ps->colorOverLifetime = ash::ColorGradient::Between(glm::vec4(1.f), glm::vec4(1.f, 1.f, 1.f, 0.f));
        ps->simulationSpace = ash::SimulationSpace::World;
        // Negative gravity makes the motes drift upwards.
        ps->gravityModifier = -0.05f;
        ps->shape.type = ash::EmitterShapeType::Sphere;
        ps->shape.radius = s * 0.3f;
        ps->material.asset = mote;
        emitter->SetActive(true);
    }
}

/// range(0) monsters; range(1) 1: whole frames drawn into the window, 0: headless frames (no drawing).
void BM_MonsterFrame(benchmark::State& state) {
    const bool draw = state.range(1) != 0;
    Gpu& gpu = SharedGpu();
    if (draw && !gpu.window) {
        state.SkipWithError("no window with a GL 3.3 context");
        return;
    }
    ash::Application app(ash::Application::Settings{.render = draw});
    ash::Scene& scene = app.GetScene();
    // Without a render system the frame is simulation only. The pointer stays null in headless
    // runs, so later uses have to check it.
    ash::RenderSystem* system = draw ? &scene.AddSystem<ash::RenderSystem>(*gpu.renderer, *gpu.window) : nullptr;
    BuildRigArena(scene, int(state.range(0)));
    constexpr float dt = 1.f / 60.f;
    // 90 frames are 1.5 s, longer than a mote's one-second life, so births and deaths balance
    // before measuring starts.
    app.RunFrames(90, dt);  // emitters reach their steady particle counts
    if (draw) gpu.device->Finish();

    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) {
        app.Frame(dt);
        // Waiting for the GPU inside the loop charges each drawn frame with its own rasterisation.
        if (draw) gpu.device->Finish();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(double(ash::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    size_t particles = 0;
    std::vector<ash::ParticleSystem*> systems;
    scene.FindAll(systems);
    // Counted once after the loop, so the search through the scene stays out of the timing and the
    // allocation count.
    for (const ash::ParticleSystem* ps : systems) particles += ps->ParticleCount();
    state.counters["particles"] = double(particles);
    if (system) {
        state.counters["draw calls"] = double(system->Stats().drawCalls);
        state.counters["triangles"] = double(system->Stats().triangles);
        if (const char* folder = std::getenv("ASH_RENDER_BENCH_PNG"))
            ash::RenderScene(scene, *scene.FindFirst<ash::Camera>(),
                             std::string(folder) + "/bench_rigs_" + std::to_string(state.range(0)) + ".png");
    }
    // The size is written by hand here, while BM_RenderFrame asks the system for it, so a change
    // of the default window size has to be repeated in this text.
    state.SetLabel(draw ? "540x1164 drawn" : "headless");
}

BENCHMARK(BM_MonsterFrame)->ArgNames({"monsters", "drawn"})->Args({12, 1})->Args({500, 1})->Args({12, 0})
    ->Args({500, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
