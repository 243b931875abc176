// A page that holds the engine's web platform pieces alone (HTTP, reachability,
// tabs, video), so platform.test.mjs can drive each through the browser's real
// fetch, events and video element without building the whole game. Every
// function answers JSON text; the page's frame loop drains the main-thread
// queue, as the game's frame does.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/video/VideoDecoder.h"

// The pieces under test reach for the running engine only to find its queue; there is none here.
engine::Engine* engine::Engine::Current() { return nullptr; }

namespace {

using nlohmann::json;

// Shared with each HTTP client, so the queue lives on when the client is dropped and harness_frame
// can drain it at any time.
auto g_queue = std::make_shared<engine::MainThreadQueue>();
std::unique_ptr<engine::HttpClient> g_client;
// One slot per harness_get call, empty until its callback stores a result. Slots are never
// removed, so an index given to the page stays valid.
std::vector<std::optional<engine::HttpResult>> g_results;
std::unique_ptr<engine::VideoDecoder> g_video;
std::unique_ptr<engine::VideoConverter> g_converter;
// Taken and drawn add up since the last harness_video_start; colourful describes only the last
// converted picture.
std::uint64_t g_framesTaken = 0, g_framesDrawn = 0, g_colourful = 0;
std::string g_answer;

// The text lives in g_answer, so the returned pointer holds only until the next call that answers;
// the page must copy it before then. Strings inside `j` must be valid UTF-8, or dump() throws.
const char* Answer(const json& j) {
    g_answer = j.dump();
    return g_answer.c_str();
}

const char* StateName(engine::VideoDecoder::State s) {
    switch (s) {
        case engine::VideoDecoder::State::Opening: return "opening";
        case engine::VideoDecoder::State::Playing: return "playing";
        case engine::VideoDecoder::State::Ended: return "ended";
        case engine::VideoDecoder::State::Failed: return "failed";
    }
    return "?";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void harness_frame() { g_queue->Drain(); }

// Returns at once with an index that the page polls through harness_result. `maxBytes` comes as a
// double and loses its fraction (1500.7 becomes 1500); it must not be negative.
EMSCRIPTEN_KEEPALIVE int harness_get(const char* url, const char* destination, double timeout, double maxBytes) {
    // Built on first use, and again by the first request after harness_drop_client.
    if (!g_client) g_client = std::make_unique<engine::HttpClient>(g_queue);
    engine::HttpRequest request;
    request.url = url;
    request.destination = destination;
    request.timeoutSeconds = timeout;
    request.maxBytes = static_cast<std::uint64_t>(maxBytes);
    const int index = static_cast<int>(g_results.size());
    // The slot must exist before Get is called, since the callback writes to it. The callback
    // keeps the index rather than a reference, because a later emplace_back may move the elements.
    g_results.emplace_back();
    g_client->Get(request, [index](const engine::HttpResult& r) { g_results[index] = r; });
    return index;
}

EMSCRIPTEN_KEEPALIVE const char* harness_result(int index) {
    // A request still pending and an index out of range both answer null.
    if (index < 0 || index >= static_cast<int>(g_results.size()) || !g_results[index]) return Answer(nullptr);
    const engine::HttpResult& r = *g_results[index];
    return Answer({{"ok", r.ok},
                   {"status", r.status},
                   {"error", r.error},
                   {"body", r.body},
                   {"bytes", r.bytes},
                   {"file", r.file.string()},
                   {"inFlight", g_client ? g_client->InFlight() : 0}});
}

// Blocking use from the page's own thread must fail in words, not hang the page.
EMSCRIPTEN_KEEPALIVE const char* harness_perform(const char* url) {
    const engine::HttpResult r = engine::HttpClient::Perform({url});
    return Answer({{"ok", r.ok}, {"error", r.error}});
}

// Results already stored stay readable; their "inFlight" then reads 0.
EMSCRIPTEN_KEEPALIVE void harness_drop_client() { g_client.reset(); }

EMSCRIPTEN_KEEPALIVE const char* harness_files(const char* folder) {
    json names = json::array();
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so sorting gives the test a stable list.
    std::sort(names.begin(), names.end());
    return Answer(names);
}

// An empty file answers "", a file that can't be opened null.
EMSCRIPTEN_KEEPALIVE const char* harness_read(const char* path) {
    std::string text;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char chunk[4096];
        // A file of 5000 bytes comes as 4096, then 904, then 0, which ends the loop.
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
        std::fclose(f);
        return Answer(text);
    }
    return Answer(nullptr);
}

// Creates the parent folders first and replaces any earlier content.
EMSCRIPTEN_KEEPALIVE void harness_write(const char* path, const char* text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

// 1 forces reachable, 0 forces unreachable, -2 lifts the override, and -1 only reads the current
// values.
EMSCRIPTEN_KEEPALIVE const char* harness_reachability(int override) {
    if (override >= 0) engine::Reachability::SetOverride(override == 1);
    if (override == -2) engine::Reachability::SetOverride(std::nullopt);
    return Answer(
        {{"reachable", engine::Reachability::IsReachable()}, {"browser", engine::Reachability::InterfacesUp()}});
}

EMSCRIPTEN_KEEPALIVE int harness_open(const char* url) { return engine::Application::OpenUrl(url) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int harness_openable(const char* url) { return engine::Application::IsOpenableUrl(url) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void harness_video_start(const char* path, int loop) {
    g_video = std::make_unique<engine::VideoDecoder>(path, loop != 0);
    g_converter = std::make_unique<engine::VideoConverter>();
    g_framesTaken = g_framesDrawn = g_colourful = 0;
}

// The counters keep their values, but harness_video_step answers null until the next start.
EMSCRIPTEN_KEEPALIVE void harness_video_stop() { g_video.reset(); }

// One game frame of a player: take the due picture and copy it into a 320 x 180 texture.
EMSCRIPTEN_KEEPALIVE const char* harness_video_step() {
    if (!g_video) return Answer(nullptr);
    if (auto frame = g_video->TakeDue(0)) {
        ++g_framesTaken;
        std::vector<std::uint8_t> rgba;
        // A picture that fails to convert counts as taken but not drawn, and leaves the earlier
        // colourful count in place.
        if (g_converter->Convert(*frame, 320, 180, rgba)) {
            ++g_framesDrawn;
            std::uint64_t colourful = 0;
            for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
                const int hi = std::max({rgba[i], rgba[i + 1], rgba[i + 2]});
                const int lo = std::min({rgba[i], rgba[i + 1], rgba[i + 2]});
                // Alpha is ignored. A pixel of (200, 60, 50) has a spread of 150 and counts; grey
                // (128, 128, 128) has 0 and doesn't.
                if (hi - lo > 120) ++colourful;
            }
            g_colourful = colourful;
        }
    }
    return Answer({{"state", StateName(g_video->state())},
                   {"error", g_video->error()},
                   {"width", g_video->width()},
                   {"height", g_video->height()},
                   {"decoded", g_video->framesDecoded()},
                   {"loops", g_video->loops()},
                   {"ready", g_video->HasFrameReady()},
                   {"taken", g_framesTaken},
                   {"drawn", g_framesDrawn},
                   {"colourful", g_colourful}});
}

EMSCRIPTEN_KEEPALIVE const char* harness_log() {
    json lines = json::array();
    for (const auto& l : engine::Log::TakeNew())
        lines.push_back({{"level", engine::LogLevelName(l.level)}, {"text", l.text}});
    return Answer(lines);
}

}  // extern "C"

int main() {
    // A rate of 0 follows the browser's animation frames. With false the call returns, and the
    // loop goes on after main ends.
    emscripten_set_main_loop(harness_frame, 0, false);
    return 0;
}
