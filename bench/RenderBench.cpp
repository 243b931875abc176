// Software rendering of a full 1080 x 1920 frame: 20 SVG sprites, 5 line
// drawings and 10 text labels, the frame unchanged between iterations (the
// steady state of a level waiting for a tap). Counters: SVG and text
// rasterisations per frame, which should be zero.
#include <benchmark/benchmark.h>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

// The raw string needs its own delimiter: the fill attribute contains a closing bracket followed
// by a quote, which would end a plain raw string there.
const char* kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <defs><radialGradient id="g" cx="0.35" cy="0.35" r="0.7"><stop offset="0" stop-color="#ffe08a"/>
  <stop offset="1" stop-color="#f08a24"/></radialGradient></defs>
  <circle cx="64" cy="64" r="58" fill="url(#g)" stroke="#7a3b0c" stroke-width="6"/>
  <ellipse cx="44" cy="40" rx="16" ry="10" fill="#fff" opacity="0.6"/></svg>)svg";

void BuildScene(engine::Scene& scene) {
    auto* camObj = scene.CreateObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setLocalPosition({0, 0, -10});
    camObj->AddComponent<engine::Camera>();
    // One sprite is shared by all 20 renderers, so the scene has 20 sprite draws but a single SVG
    // source.
    auto sprite = engine::Sprite::FromSvg("bench/ball", kSvg);
    for (int i = 0; i < 20; ++i) {
        auto* o = scene.CreateObject("Sprite" + std::to_string(i));
        // Five columns from -2.2 to 2.2 and four rows from -3.5 to 2.5. Sprite 7 is in column 2,
        // row 1, at x 0, y -1.5.
        o->transform().setLocalPosition({-2.2f + (i % 5) * 1.1f, -3.5f + (i / 5) * 2.0f, 0});
        // Steps of 17 degrees up to 323 for the last sprite, so no two share an angle and only the
        // first is upright.
        o->transform().setLocalEulerAngles({0, 0, static_cast<float>(i * 17)});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        // Cycles through orders 0, 1 and 2, so sprites created one after another never share an
        // order.
        r->sortingOrder = i % 3;
    }
    for (int i = 0; i < 5; ++i) {
        auto* o = scene.CreateObject("Line" + std::to_string(i));
        auto* l = o->AddComponent<engine::LineRenderer>();
        l->width = 0.08f;
        l->color = {0.2f, 0.3f, 0.9f, 1};
        for (int k = 0; k < 8; ++k) l->points.push_back({-2.5f + k * 0.7f, -4 + i * 2.0f + (k % 2) * 0.5f, 0});
    }
    for (int i = 0; i < 10; ++i) {
        auto* o = scene.CreateObject("Text" + std::to_string(i));
        o->transform().setLocalPosition({0, -4.5f + i * 1.0f, 0});
        auto* t = o->AddComponent<engine::TextRenderer>();
        // The number makes each label a different string, so there are ten texts to rasterise
        // rather than one repeated.
        t->text = "Level " + std::to_string(i + 1) + ": tap the ball";
        t->fontSize = 0.3f;
        // Higher than the sprites' orders, which stop at 2.
        t->sortingOrder = 5;
    }
}

void BM_RenderSoftwareFrame1080x1920(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Screen::SetSize(1080, 1920);
    engine::Engine e;
    BuildScene(e.scene());
    auto& ds = engine::DrawSystem::Install(e);
    auto* backend = ds.SoftwareBackend();
    ds.Render(*backend);  // the first frame rasterises and uploads
    // The baselines are taken after the first frame, so its one-time work stays out of the
    // counters and only what the loop adds is reported.
    const auto svgBefore = engine::Sprite::rasterisations();
    const auto textBefore = engine::TextRasteriser::Get().rasterisations();
    const auto preparedBefore = backend->preparations();
    for (auto _ : state) {
        ds.Render(*backend);
        SDL_Surface* s = backend->surface();
        benchmark::DoNotOptimize(s);
    }
    // An average over all iterations: a single rasterisation in 200 frames shows as 0.005, so even
    // a rare one keeps the counter from being exactly zero.
    state.counters["svgRasterisedPerFrame"] =
        static_cast<double>(engine::Sprite::rasterisations() - svgBefore) / static_cast<double>(state.iterations());
    state.counters["preparedPerFrame"] =
        static_cast<double>(backend->preparations() - preparedBefore) / static_cast<double>(state.iterations());
    state.counters["textRasterisedPerFrame"] =
        static_cast<double>(engine::TextRasteriser::Get().rasterisations() - textBefore) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderSoftwareFrame1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace

// Ten of the game's Pip skeletons (18 parts each) breathing through their idle
// animation, out of step: one frame stepped and drawn in software at 1080 x 1920.
void BM_RenderSoftwareTenPips(benchmark::State& state) {
    engine::Log::SetEcho(false);
    // Must come before the players are initialised, since they find their skeleton by resource
    // name.
    engine::Resources::Configure({}, engine::Resources::DefaultAssetsDir());
    engine::Screen::SetSize(1080, 1920);
    engine::Engine e;
    auto* camObj = e.scene().CreateObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setLocalPosition({0, 0, -10});
    camObj->AddComponent<engine::Camera>();
    for (int i = 0; i < 10; ++i) {
        auto* o = e.scene().CreateObject("Pip" + std::to_string(i));
        // Two rows of five, x from -3.6 to 3.6 and y at -7 and 0. Pip 7 is in column 2, row 1, at
        // the origin.
        o->transform().setLocalPosition({-3.6f + (i % 5) * 1.8f, -7.0f + (i / 5) * 7.0f, 0});
        auto* p = o->AddComponent<engine::SkeletonAnimation>();
        p->skeletonData = "Skeletons/Pip";
        p->animationName = "idle";
        // Called here instead of leaving it to the first step, because the next line needs the
        // animation's entry on track 0 to exist already.
        p->Initialize();
        // Each Pip starts 0.23 s further on than the one before, from 0 to 2.07 s, so the ten do
        // not all hold the same pose in a frame.
        p->GetCurrent(0)->SetTrackTime(0.23f * static_cast<float>(i));
    }
    auto& ds = engine::DrawSystem::Install(e);
    auto* backend = ds.SoftwareBackend();
    // One full step and draw before the baselines, to keep first-time work out of both the timing
    // and the counters.
    e.Step(engine::Engine::kFixedDelta);
    ds.Render(*backend);
    const auto svgBefore = engine::Sprite::rasterisations();
    const auto preparedBefore = backend->preparations();
    for (auto _ : state) {
        // Unlike the still scene above, this one steps the engine inside the loop, so the time
        // includes animating the skeletons as well as drawing them.
        e.Step(engine::Engine::kFixedDelta);
        ds.Render(*backend);
        SDL_Surface* s = backend->surface();
        benchmark::DoNotOptimize(s);
    }
    state.counters["svgRasterisedPerFrame"] =
        static_cast<double>(engine::Sprite::rasterisations() - svgBefore) / static_cast<double>(state.iterations());
    state.counters["preparedPerFrame"] =
        static_cast<double>(backend->preparations() - preparedBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderSoftwareTenPips)->Unit(benchmark::kMillisecond);
