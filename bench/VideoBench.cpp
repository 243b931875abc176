// The video player's costs: decoding the house-ad clip on its thread, turning
// one decoded picture into the texture's RGBA (paid only when a picture is
// drawn), and reading a remote list of promoted games.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"
#include "game/ads/crossads/CrossAdsInfo.h"

namespace {

const std::filesystem::path kClip =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures/Video/clip.mp4";

// The whole clip (320x180, 30 pictures), as fast as the thread decodes it.
void BM_VideoDecodeClip(benchmark::State& state) {
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine::VideoDecoder decoder(kClip, false);
        for (;;) {
            decoder.WaitDecodedPast(std::numeric_limits<double>::max(), 5);
            if (decoder.TakeDue(std::numeric_limits<double>::max())) ++frames;
            if (decoder.state() != engine::VideoDecoder::State::Playing &&
                decoder.state() != engine::VideoDecoder::State::Opening && !decoder.HasFrameReady())
                break;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VideoDecodeClip)->Unit(benchmark::kMillisecond)->UseRealTime();

// One picture into RGBA at the house-ad texture's size, and at twice it.
void BM_VideoConvertFrame(benchmark::State& state) {
    engine::VideoDecoder decoder(kClip, false);
    decoder.WaitDecodedPast(0, 5);
    auto frame = decoder.TakeDue(0);
    if (!frame) {
        state.SkipWithError("the clip gave no picture");
        return;
    }
    const int w = static_cast<int>(state.range(0)), h = w * 9 / 16;
    engine::VideoConverter converter;
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        converter.Convert(*frame, w, h, rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_VideoConvertFrame)->Arg(320)->Arg(640)->Unit(benchmark::kMicrosecond);

// A remote list of 20 games, two of them broken (each logs a warning).
void BM_ParseCrossAdsList(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        if (!text.empty()) text += ";";
        text += i == 7 ? "x-v-g-Broken" : i == 13 ? "13-only-three"
                                                  : std::to_string(i) + "-https://cdn.example/v" + std::to_string(i) +
                                                        ".mp4-https://store.example/details?id=g" + std::to_string(i) +
                                                        "-Game " + std::to_string(i);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(KORVANE::ParseCrossAdsList(text));
        engine::Log::Clear();
    }
}
BENCHMARK(BM_ParseCrossAdsList)->Unit(benchmark::kMicrosecond);

}  // namespace
