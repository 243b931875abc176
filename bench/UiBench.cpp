// The interface canvas: one frame of a 200-element screen, headless (layout,
// pointer handling and raycasts; nothing drawn), and building its draw lists.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWiring.h"

namespace {

struct UiScreen {
    engine::Engine engine;
    engine::ui::UiSystem* ui = nullptr;
    std::shared_ptr<engine::ui::ScriptedPointer> pointer = std::make_shared<engine::ui::ScriptedPointer>();

    UiScreen() {
        engine::Log::SetEcho(false);
        engine::Time::Reset();
        engine::Screen::SetSize(1080, 1920);
        const auto fixtures =
            std::filesystem::path(TAPSTORY_BENCH_FIXTURES).parent_path().parent_path() / "tests" / "fixtures";
        engine::Resources::Configure({fixtures}, engine::Resources::DefaultAssetsDir());
        ui = &engine::ui::UiSystem::Install(engine);
        ui->SetPointerSource(pointer);
        engine::Templates::Instantiate(engine.scene(), "Fixtures/Ui/Screen200");
        engine.Step(engine::Engine::kFixedDelta);
    }
};

void BM_UiFrame200Elements(benchmark::State& state) {
    UiScreen s;
    std::size_t elements = 0;
    for (auto* c : s.ui->Canvases()) elements += c->entries.size();
    // Presses and releases over a row's button, the query the level makes, every frame.
    const engine::Vec2 button{1080 - 140, 1920 - 20 - 45 - 95 * 7};
    bool down = false;
    for (auto _ : state) {
        if (down)
            s.pointer->Release();
        else
            s.pointer->Press(button);
        down = !down;
        s.engine.Step(engine::Engine::kFixedDelta);
        benchmark::DoNotOptimize(engine::ui::IsPointerOverUI());
    }
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_UiFrame200Elements)->Unit(benchmark::kMicrosecond);

void BM_UiDrawLists200Elements(benchmark::State& state) {
    UiScreen s;
    for (auto _ : state) {
        auto lists = s.ui->BuildDrawLists();
        benchmark::DoNotOptimize(lists.data());
    }
}
BENCHMARK(BM_UiDrawLists200Elements)->Unit(benchmark::kMicrosecond);

// Laying out one title with the real fonts, at its size (0) or with best fit
// shrinking it from 120 until it fits one line (1): what best fit adds to a frame.
void BM_UiTitleLayout(benchmark::State& state) {
    UiScreen s;
    engine::ui::InstallUi(s.engine);
    engine::Templates::Instantiate(s.engine.scene(), "Fixtures/Ui/Menu");
    auto* title = s.engine.scene().Find("Menu/Canvas/Title")->GetComponent<engine::ui::TextLabel>();
    title->text = "Pip is scared of the dark. Help him sleep!";
    title->resizeTextForBestFit = state.range(0) == 1;
    title->resizeTextMinSize = 40;
    for (auto _ : state) {
        auto lists = s.ui->BuildDrawLists();
        benchmark::DoNotOptimize(lists.data());
    }
}
BENCHMARK(BM_UiTitleLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same screen drawn by the software renderer at 1080 × 1920 (what a screenshot costs).
void BM_UiSoftwareFrame200Elements(benchmark::State& state) {
    UiScreen s;
    engine::DrawSystem& draw = engine::DrawSystem::Install(s.engine);
    engine::ui::InstallUi(s.engine);
    engine::RenderBackend* backend = draw.SoftwareBackend();
    if (!backend) {
        state.SkipWithError("no software renderer");
        return;
    }
    draw.Render(*backend);  // the first frame rasterises the text
    for (auto _ : state) draw.Render(*backend);
}
BENCHMARK(BM_UiSoftwareFrame200Elements)->Unit(benchmark::kMillisecond);

}  // namespace
