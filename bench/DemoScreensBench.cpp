// Every screen the demo (assets/demo.play) shows, drawn by the software
// renderer at 1080 x 1920: the demo's commands run in-process up to each of
// its screenshots, then each iteration steps one frame (not timed) and draws
// it (timed). One benchmark per screenshot, named after its file. Counters,
// per drawn frame: pictures scaled or rotated again for the software renderer
// (`prepared`), SVGs and texts rasterised again; in a screen that is not
// changing they should be zero.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRasteriser.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> DemoLines() {
    std::ifstream in(fs::path(engine::Resources::DefaultAssetsDir()) / "demo.play");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the demo up to (not including) its line `until`, a screenshot, then draws that screen.
void DrawDemoScreen(benchmark::State& state, std::size_t until) {
    engine::Log::SetEcho(false);
    const fs::path dir = fs::temp_directory_path() / "tapstory-bench-demo-screens";
    fs::remove_all(dir);
    app::Options options;
    options.headless = true;
    options.dataDir = dir;
    app::GameApp game(options);
    std::string error;
    if (!game.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        app::Automation automation(game);
        const auto lines = DemoLines();
        for (std::size_t i = 0; i < until; ++i) {
            if (lines[i].rfind("screenshot", 0) == 0) continue;  // nothing to write here
            auto answer = automation.RunLine(lines[i]);
            if (answer && !(*answer)["ok"].get<bool>()) {
                state.SkipWithError(("the demo failed at: " + lines[i]).c_str());
                return;
            }
        }
    }
    engine::DrawSystem* draw = engine::DrawSystem::Of(game.engine());
    engine::SdlRenderBackend* backend = draw ? draw->SoftwareBackend() : nullptr;
    if (!backend) {
        state.SkipWithError("no software renderer");
        return;
    }
    draw->Render(*backend);  // what a first frame rasterises and prepares
    const auto svg = engine::Sprite::rasterisations();
    const auto text = engine::TextRasteriser::Get().rasterisations();
    const auto prepared = backend->preparations();
    for (auto _ : state) {
        state.PauseTiming();
        game.engine().Step(engine::Engine::kFixedDelta);
        state.ResumeTiming();
        draw->Render(*backend);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["prepared"] = static_cast<double>(backend->preparations() - prepared) / n;
    state.counters["svgRasterised"] = static_cast<double>(engine::Sprite::rasterisations() - svg) / n;
    state.counters["textRasterised"] = static_cast<double>(engine::TextRasteriser::Get().rasterisations() - text) / n;
    game.Stop();
    fs::remove_all(dir);
}

// One benchmark per screenshot of the demo: BM_DemoScreen/4-win-popup, ...
const bool registered = [] {
    const auto lines = DemoLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("screenshot ", 0) != 0) continue;
        const std::string name = fs::path(lines[i].substr(11)).stem().string();
        benchmark::RegisterBenchmark(("BM_DemoScreen/" + name).c_str(),
                                     [i](benchmark::State& s) { DrawDemoScreen(s, i); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
    }
    return true;
}();

}  // namespace
