// Engine core: template instantiation, the frame loop and the store.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/store/KeyValueStore.h"

namespace {

// The component the core benchmarks load and tick. Its Update only counts, so a frame of many
// Spinners costs little beyond the engine's own work of reaching them.
class Spinner : public engine::Component {
public:
    float speed = 90;
    int ticks = 0;
    std::string label;
    engine::Ref<engine::SceneObject> buddy;
    void Update() override { ++ticks; }
    // These names are the keys BigTemplate writes into each leaf's component, so a renamed field
    // must change in both places. ticks is not registered here.
    static void Describe(engine::TypeInfo<Spinner>& t) {
        t.Field("speed", &Spinner::speed).Field("label", &Spinner::label).Field("buddy", &Spinner::buddy);
    }
};
ENGINE_COMPONENT(Spinner);

// A template of 200 objects: 20 groups of 9 leaves, each with a component and a reference.
engine::Json BigTemplate() {
    engine::Json root = {{"name", "Big"}, {"children", engine::Json::array()}};
    for (int g = 0; g < 20; ++g) {
        engine::Json group = {{"name", "G" + std::to_string(g)}, {"position", {g * 0.5, 0, 0}}};
        group["children"] = engine::Json::array();
        for (int i = 0; i < 9; ++i) {
            engine::Json leaf = {{"name", "L" + std::to_string(i)},
                                 {"tag", "TapWin"},
                                 {"position", {0.1 * i, 0.2 * i, 0}},
                                 {"scale", 1.5}};
            // Every leaf names the same target, the first leaf of the first group, so one build
            // has 180 references to resolve.
            leaf["components"] = engine::Json::array(
                {{{"type", "Spinner"}, {"speed", 45.5}, {"label", "leaf"}, {"buddy", {{"ref", "G0/L0"}}}}});
            group["children"].push_back(leaf);
        }
        root["children"].push_back(group);
    }
    return root;  // 1 + 20 + 180 = 201 objects
}

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine e;
    // Built once outside the loop, so the timing covers turning a finished document into objects,
    // not making the document.
    const engine::Json doc = BigTemplate();
    for (auto _ : state) {
        std::string error;
        auto tree = engine::Templates::BuildFromJson(doc, "Big.json", &error);
        engine::SceneObject* o = e.scene().Attach(std::move(tree));
        benchmark::DoNotOptimize(o);
        // The tree is destroyed off the clock but within the iteration; otherwise the scene would
        // grow by 201 objects each time round.
        state.PauseTiming();
        e.scene().DestroyImmediate(o);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_FrameWith2000UpdatingComponents(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine e;
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject* o = e.scene().CreateObject("O" + std::to_string(i));
        for (int k = 0; k < 10; ++k) o->AddComponent<Spinner>();
    }
    e.Step(engine::Engine::kFixedDelta);  // Start everything once
    for (auto _ : state) e.Step(engine::Engine::kFixedDelta);
}
BENCHMARK(BM_FrameWith2000UpdatingComponents)->Unit(benchmark::kMicrosecond);

// Clears the folder at both ends, so a run never starts from values left by an earlier one. It is
// declared before the store in each benchmark, which means the store is destroyed first and its
// folder after it.
struct StoreDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "tapstory-bench-store";
    StoreDir() { std::filesystem::remove_all(path); }
    ~StoreDir() { std::filesystem::remove_all(path); }
};

void BM_StoreDurableWrite(benchmark::State& state) {
    engine::Log::SetEcho(false);
    StoreDir dir;
    std::string error;
    auto store = engine::KeyValueStore::Open(dir.path, &error);
    int i = 0;
    // Counting up makes each write differ from the one before, while the single key keeps the
    // number of entries constant.
    for (auto _ : state) store->SetInt("CoinKey", ++i);
}
BENCHMARK(BM_StoreDurableWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreRead(benchmark::State& state) {
    engine::Log::SetEcho(false);
    StoreDir dir;
    std::string error;
    auto store = engine::KeyValueStore::Open(dir.path, &error);
    for (int i = 0; i < 100; ++i) store->SetInt("Key" + std::to_string(i), i);
    // Made before the loop so that no string is built on the clock; it is one of the 100 keys just
    // written.
    const std::string key = "Key42";
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key));
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kNanosecond);

}  // namespace
