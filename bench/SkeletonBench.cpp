// 100 skeletons of 20 bones, each playing one looping animation that keys
// every bone: one frame of advancing and posing them (target: 100 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

constexpr int kSkeletons = 100;
constexpr int kBones = 20;

// A spine of bones, each with a side branch every other bone; every bone turns
// and moves over a second, every slot shows a sprite.
std::string BenchSkeletonJson() {
    engine::Json bones = engine::Json::array(), slots = engine::Json::array(), skin = engine::Json::object(),
                 timelines = engine::Json::object();
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "b" + std::to_string(i);
        engine::Json b = {{"name", name}, {"y", 0.3}, {"length", 0.3}};
        if (i > 0) b["parent"] = "b" + std::to_string(i % 2 ? i - 1 : i - 2 < 0 ? 0 : i - 2);
        bones.push_back(b);
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", "part"}});
        skin[name] = {{"part", {{"sprite", "Bench/part"}, {"width", 0.2}, {"height", 0.3}}}};
        timelines[name] = {
            {"rotate", {{{"time", 0}, {"angle", 0}}, {{"time", 0.5}, {"angle", 20}}, {{"time", 1}, {"angle", 0}}}},
            {"translate", {{{"time", 0}, {"x", 0}}, {{"time", 0.5}, {"x", 0.1}}, {{"time", 1}, {"x", 0}}}}};
    }
    engine::Json root = {{"bones", bones},
                         {"slots", slots},
                         {"skins", {{"default", skin}}},
                         {"animations", {{"sway", {{"bones", timelines}}}}}};
    return root.dump();
}

// The skeleton file in a scratch resource folder (its sprite is missing on
// purpose: drawing is not measured here).
struct BenchResources {
    std::filesystem::path dir;
    BenchResources() {
        dir = std::filesystem::temp_directory_path() / ("tapstory-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "Bench");
        std::ofstream(dir / "Bench" / "Walker.json") << BenchSkeletonJson();
        engine::Resources::Configure({dir}, engine::Resources::DefaultAssetsDir());
        engine::Log::SetEcho(false);
    }
    ~BenchResources() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_SkeletonStatesAdvanceAndPose(benchmark::State& st) {
    BenchResources res;
    std::string error;
    std::shared_ptr<const engine::SkeletonData> data =
        engine::SkeletonData::Parse(BenchSkeletonJson(), "Walker.json", &error);
    std::vector<std::unique_ptr<engine::Skeleton>> skeletons;
    std::vector<std::unique_ptr<engine::AnimationState>> states;
    for (int i = 0; i < kSkeletons; ++i) {
        skeletons.push_back(std::make_unique<engine::Skeleton>(data));
        states.push_back(std::make_unique<engine::AnimationState>(data));
        states.back()->SetAnimation(0, "sway", true)->SetTrackTime(i * 0.01f);
    }
    for (auto _ : st) {
        for (int i = 0; i < kSkeletons; ++i) {
            states[static_cast<std::size_t>(i)]->Update(1.0f / 60.0f);
            states[static_cast<std::size_t>(i)]->Apply(*skeletons[static_cast<std::size_t>(i)]);
        }
        benchmark::DoNotOptimize(skeletons.back()->bones().back().world.tx);
    }
}
BENCHMARK(BM_SkeletonStatesAdvanceAndPose)->Unit(benchmark::kMicrosecond);

// The same through the engine: 100 players on scene objects, one whole frame.
void BM_SkeletonPlayersEngineFrame(benchmark::State& st) {
    BenchResources res;
    engine::SkeletonData::ClearCache();
    engine::Engine eng;
    for (int i = 0; i < kSkeletons; ++i) {
        engine::SceneObject* o = eng.scene().CreateObject("Walker" + std::to_string(i));
        auto* p = o->AddComponent<engine::SkeletonAnimation>();
        p->skeletonData = "Bench/Walker";
        p->animationName = "sway";
        p->Initialize();
        p->GetCurrent(0)->SetTrackTime(i * 0.01f);
    }
    eng.Step(engine::Engine::kFixedDelta);
    for (auto _ : st) eng.Step(engine::Engine::kFixedDelta);
}
BENCHMARK(BM_SkeletonPlayersEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
