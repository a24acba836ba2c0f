// What reaching the session context costs a component: the shared services, the device facilities and a
// single instance, read the way game code reads them every frame.
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/base/VXSingleton.h"

#include <benchmark/benchmark.h>

namespace {

class Reader : public Kestrune::VXBehaviour {
    ASH_COMPONENT(Reader)
};

class Roster : public Kestrune::VXSingleton<Roster> {
    ASH_COMPONENT(Roster)
};

struct Fixture {
    ash::Application app;
    Reader* reader = app.GetScene().CreateNode("reader")->AddComponent<Reader>();
    Roster* roster = app.GetScene().CreateNode("roster")->AddComponent<Roster>();
};

// IsInit: the context pointer and five handle checks.
void BM_ServicesCheck(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.reader->IsInit());
}
BENCHMARK(BM_ServicesCheck);

void BM_PublisherRootRef(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.reader->VXMANAGER().GetHandle());
}
BENCHMARK(BM_PublisherRootRef);

void BM_ScreenScale(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.reader->ScreenScaleW());
}
BENCHMARK(BM_ScreenScale);

void BM_SingletonInstance(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(Roster::Instance(*f.reader).Get());
}
BENCHMARK(BM_SingletonInstance);

}  // namespace
