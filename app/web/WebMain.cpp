// tapstory in a browser. The page's address gives the flags (see index.html);
// the data folder is loaded from IndexedDB before the game starts; then the
// browser calls one frame per animation frame, and the frame loop never
// blocks its main thread. The first animation frame draws the loading screen
// alone; the rest of the game is built in the ones after it, a slice of each.
// The page's `tapstory(line)` runs one automation command and answers with its
// JSON, as a line of `--script` would; a command's frames are stepped across
// animation frames, a slice of each, so a long `wait` never holds the page.
#include <emscripten.h>
#include <emscripten/heap.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/Window.h"
#include "engine/core/Log.h"
#include "engine/store/PersistentFolder.h"

namespace {

constexpr const char* kDataFolder = "/data";

app::Options g_options;
std::unique_ptr<app::WindowGame> g_game;
// Driven by automation (the address asked for `script`): the game moves only
// through the commands, as under --script, and not in real time between them.
bool g_scripted = false;
// The automation command whose frames are being stepped; the game's own
// real-time frames wait until it has answered.
std::unique_ptr<app::Automation::Running> g_command;
// How much of an animation frame a command's frames may take: the page stays
// responsive, and a script still runs several times faster than real time.
constexpr double kCommandSliceMs = 12;
// The start in pieces: the loading screen is on screen, the rest is being built.
bool g_starting = false;

void Report(const std::string& phase, const std::string& detail = "") {
    EM_ASM({ if (Module.onGameState) Module.onGameState(UTF8ToString($0), UTF8ToString($1)); }, phase.c_str(),
           detail.c_str());
}

// The main thread's time in each frame, kept for the benchmark (the last 600,
// Module.frameTimes), and a mark at the first drawn frame.
void RecordFrame(double milliseconds) {
    static bool first = true;
    EM_ASM({
        var times = Module.frameTimes || (Module.frameTimes = []);
        times.push($0);
        if (times.length > 600) times.shift();
        if ($1) performance.mark("tapstory-first-frame");
    }, milliseconds, first);
    first = false;
}

void StopGame() {
    emscripten_cancel_main_loop();
    g_command.reset();
    g_game.reset();
    Report("stopped");
}

// Hands a command's answer (JSON text) to the page's waiting `tapstory(line)`.
void Answer(const std::string& json) {
    if (g_game && (g_game->automation().quitRequested() || !g_game->app().running())) StopGame();
    engine::PersistentFolder::SyncIfWritten();
    EM_ASM({ Module.tapstoryAnswer(UTF8ToString($0)); }, json.c_str());
}

std::string Dump(const nlohmann::ordered_json& answer) {
    return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Steps the command under way for a slice of this animation frame; answers once it has ended.
void AdvanceCommand() {
    const double until = emscripten_get_now() + kCommandSliceMs;
    if (!g_command->Advance([until] { return emscripten_get_now() < until; })) return;
    const std::string answer = Dump(g_command->Answer());
    g_command.reset();
    Answer(answer);
}

void FailStart(const std::string& error) {
    emscripten_cancel_main_loop();
    g_starting = false;
    g_game.reset();
    std::cerr << "tapstory: " << error << "\n";
    Report("failed", error);
}

// One slice of the start; the page hears "running" once the game is up.
void ContinueStart() {
    std::string error;
    switch (g_game->app().ContinueStart(kCommandSliceMs, &error)) {
        case app::GameApp::Starting::UnderWay: return;
        case app::GameApp::Starting::Failed: return FailStart(error);
        case app::GameApp::Starting::Done:
            g_starting = false;
            Report("running");
            return;
    }
}

void Frame(void*) {
    // The last frame's writes reach IndexedDB before the next frame is drawn,
    // so a closed or killed tab loses at most one frame.
    if (engine::PersistentFolder::Syncing()) return;
    const double start = emscripten_get_now();
    if (g_starting) {
        if (g_game->app().starting()) {
            ContinueStart();
        } else {
            // The first frame: the page shows the canvas, and the loading screen is drawn on it.
            Report("starting");
            g_game->ShowLoadingScreen();
        }
    } else if (g_command) {
        AdvanceCommand();
    } else if (g_game && !g_scripted && !g_game->Frame()) {
        StopGame();
    }
    engine::PersistentFolder::SyncIfWritten();
    RecordFrame(emscripten_get_now() - start);
}

void StartGame(bool, const std::string&) {
    std::string error;
    g_game = app::WindowGame::OpenForStartInPieces(g_options, &error);
    if (!g_game) {
        std::cerr << "tapstory: " << error << "\n";
        Report("failed", error);
        return;
    }
    g_starting = true;
    // A `restart` builds the game again over animation frames too.
    g_game->automation().RestartInPieces(true);
    // 0 frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

}  // namespace

extern "C" {

// Starts one automation command; the page hears its JSON answer (null for a
// blank or comment line) through Module.tapstoryAnswer: at once for a command
// without frames, else once its frames have been stepped. One at a time: the
// page's `tapstory(line)` queues them.
EMSCRIPTEN_KEEPALIVE void tapstory_command(const char* line) {
    if (!g_game || g_starting) return Answer(R"({"cmd": null, "ok": false, "error": "the game is not running"})");
    if (g_command) return Answer(R"({"cmd": null, "ok": false, "error": "another command is still running"})");
    g_command = g_game->automation().Start(line ? line : "");
    if (!g_command) return Answer("null");
    if (!g_command->ended()) return;  // its frames start at the next animation frame
    const std::string answer = Dump(g_command->Answer());
    g_command.reset();
    Answer(answer);
}

// The wasm heap's size in bytes (the benchmark's memory figure).
EMSCRIPTEN_KEEPALIVE double tapstory_memory_bytes() { return static_cast<double>(emscripten_get_heap_size()); }

// The page is being hidden or closed: what is stored goes to IndexedDB now.
EMSCRIPTEN_KEEPALIVE void tapstory_page_hidden() {
    if (g_game && !g_starting && g_game->app().running() && !g_game->app().starting()) g_game->app().store().Save();
    engine::PersistentFolder::SyncIfWritten();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(argc, argv, &error);
    if (!options) {
        std::cerr << "tapstory: " << error << "\n";
        Report("failed", error);
        return 2;
    }
    g_options = *options;
    g_options.dataDir = kDataFolder;
    g_scripted = g_options.script.has_value();
    Report("loading");
    engine::PersistentFolder::Mount(kDataFolder, StartGame);
    return 0;
}
