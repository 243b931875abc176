/*
 * Opens an SDL window and drives the game in it, either in a blocking loop (RunWindow) or one
 * frame per call from an owner (WindowGame). Both go through WindowRun::Frame, which drains the
 * window's events and then does one thing: run a script line, redraw a paused game, or step the
 * engine by the time passed. The renderer is shared through g_backend, which Open sets and Close
 * clears. Open has to come before the GameApp is built, and Close after it is destroyed.
 */
#include "app/Window.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "app/ScriptReader.h"
#include "app/WindowInput.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/SdlRenderBackend.h"

namespace app {
namespace {

// Null before Open succeeds and after Close; Redraw and UpdateScreenSize test for that.
std::shared_ptr<engine::RenderBackend> g_backend;

constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr float kLongestFrame = 0.1f;  // a stall (a drag of the window) is not a leap in game time

// The state of one run in a window. It keeps a reference to the options, which therefore have to
// outlive it.
class WindowRun {
public:
    WindowRun(SDL_Window* window, const Options& options) : options_(options), input_(window) {}

    // Opens the script, if any; false (with a line on standard error) when it cannot be read.
    bool OpenScript() {
        // With no script script_ stays null, which Frame treats as a line that has not come yet,
        // so the game simply plays.
        if (!options_.script) return true;
        int fd = STDIN_FILENO;
        // A folder opens, and would read as an error line instead of the plain refusal.
        if (*options_.script != "-" && (std::filesystem::is_directory(*options_.script) ||
                                        (fd = open(options_.script->c_str(), O_RDONLY | O_CLOEXEC)) < 0)) {
            std::cerr << "tapstory: cannot read the script " << *options_.script << "\n";
            return false;
        }
        // For "-" fd is still standard input. From here on the reader owns the descriptor.
        script_ = std::make_unique<ScriptReader>(fd);
        return true;
    }

    // Returns the process exit status: 2 when the script cannot be read, 1 when a command failed
    // or the app lost writes, otherwise 0.
    int Loop(GameApp& app) {
        if (!OpenScript()) return 2;
        Automation automation(app);
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        for (;;) {
            const Uint64 start = SDL_GetPerformanceCounter();
            const FrameOutcome outcome = Frame(app, automation);
            if (outcome == FrameOutcome::Stop) break;
            if (outcome == FrameOutcome::Paused) {
                // A paused turn sleeps 50 ms, about 20 turns a second, instead of using the frame
                // cap. Events and script lines are still looked at on each of them.
                SDL_Delay(50);
                continue;
            }
            CapFrameRate(start, frequency);
        }
        app.Stop();
        return anyFailed_ || app.lostWrites() ? 1 : 0;
    }

    // Stepped also covers a turn that ran a script line. Paused is kept apart so that Loop can
    // sleep longer.
    enum class FrameOutcome { Stepped, Paused, Stop };
    // One turn of the loop: the window's events, then one frame (or one
    // script command). The desktop loop calls it in a loop; the browser at
    // each of its animation frames.
    FrameOutcome Frame(GameApp& app, Automation& automation) {
        for (SDL_Event e; SDL_PollEvent(&e);) Handle(app, e);
        // Tested after the events, so closing the window takes effect before another script line
        // or step.
        if (quit_ || !app.running()) return FrameOutcome::Stop;
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first turn has no earlier one to measure from, so its delta is 0.
        if (last_ == 0) last_ = now;
        // A turn 0.016 s after the last steps by 0.016, one after a 3 s stall by 0.1. Paused turns
        // move last_ on as well, so a long pause is not made up on return.
        const float delta = std::min(kLongestFrame, static_cast<float>(now - last_) / static_cast<float>(frequency));
        last_ = now;
        // A script's command runs between two frames, one per turn of the loop; while
        // its next line has not come (a pipe), the game plays on in real time.
        std::string line;
        // Asked before the paused test, so a script's commands run even while the window is out of
        // focus.
        const auto next = script_ ? script_->Take(line) : ScriptReader::Next::NotYet;
        if (next == ScriptReader::Next::Ended) return FrameOutcome::Stop;
        if (next == ScriptReader::Next::Line) {
            if (auto answer = automation.RunLine(line)) {
                if (!(*answer)["ok"].get<bool>()) anyFailed_ = true;
                // One answer per line, flushed so that a program at the other end of a pipe can
                // read it before sending its next command. The replace handler swaps invalid UTF-8
                // for a replacement character, where the default would throw.
                std::cout << answer->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n"
                          << std::flush;
            }
            if (automation.quitRequested() || !app.running()) return FrameOutcome::Stop;
        } else if (paused_) {
            // Paints the current state without calling Step, so the window stays drawn while the
            // game stands still.
            Redraw(app);
            return FrameOutcome::Paused;
        } else {
            app.engine().Step(delta);
            if (app.engine().quitRequested()) return FrameOutcome::Stop;
        }
        return FrameOutcome::Stepped;
    }

    bool anyFailed() const { return anyFailed_; }

    // The window's events (a new size, say) without a frame.
    void HandleEvents(GameApp& app) {
        for (SDL_Event e; SDL_PollEvent(&e);) Handle(app, e);
    }

    void Redraw(GameApp& app) {
        if (!app.running() || !g_backend) return;
        if (auto* draw = engine::DrawSystem::Of(app.engine())) {
            draw->Render(*g_backend);
            g_backend->Present();
        }
    }

private:
    // Sleeps for most of what is left of the frame and spins through the rest, because SDL_Delay
    // may wake late. At 60 fps a frame is 16.67 ms: after 6 ms of work 10.67 are left, so it
    // sleeps 9; the last 1.67 are under the 2 ms limit and are spun away.
    void CapFrameRate(Uint64 frameStart, Uint64 frequency) {
        const int fps = engine::Time::targetFrameRate();
        // A target of zero or less means no cap.
        if (fps <= 0) return;
        const double frame = 1.0 / fps;
        for (;;) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
            if (spent >= frame) return;
            const double left = frame - spent;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        }
    }

    // Takes the size from the renderer in pixels, not from the event, which counts window points.
    // A zero size keeps the last good one, and an unchanged size is dropped, since one resize can
    // send both events.
    void UpdateScreenSize() {
        int w = 0, h = 0;
        if (g_backend) {
            w = g_backend->outputWidth();
            h = g_backend->outputHeight();
        }
        if (w > 0 && h > 0 && (w != engine::Screen::width() || h != engine::Screen::height()))
            engine::Screen::SetSize(w, h);
    }

    void Screenshot(GameApp& app) {
        // The stamp is 15 characters and a terminator, well within the buffer.
        char stamp[32];
        const std::time_t t = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
        const auto file = options_.dataDir / (std::string("screenshot-") + stamp + ".png");
        std::string error;
        auto* draw = engine::DrawSystem::Of(app.engine());
        if (draw && draw->Screenshot(file, &error))
            engine::Log::Debug("Screenshot written to " + file.string());
        else
            engine::Log::Error("Screenshot failed: " + (draw ? error : std::string("nothing draws")));
    }

    void Handle(GameApp& app, const SDL_Event& e) {
        // Input sees each event first and swallows mouse and finger events. It returns false for
        // window events, even the enter and leave it uses, so they still reach the switch.
        if (input_.Handle(e)) return;
        switch (e.type) {
            // Only sets a flag; Frame acts on it once the queue is empty.
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        if (paused_) Redraw(app);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The paused_ test makes a repeated loss do nothing, and a gain without an
                        // earlier loss is ignored below in the same way.
                        if (!paused_ && app.running()) {
                            paused_ = true;
                            // Fingers held when focus went are lifted: no stuck press on return.
                            input_.ReleaseAll();
                            app.engine().SetPaused(true);
                            app.store().Save();
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (paused_ && app.running()) {
                            paused_ = false;
                            app.engine().SetPaused(false);
                        }
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, so holding F12 takes one picture.
                if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) Screenshot(app);
                break;
            default: break;
        }
    }

    const Options& options_;
    WindowInput input_;
    std::unique_ptr<ScriptReader> script_;
    // Performance counter at the last turn; 0 until the first.
    Uint64 last_ = 0;
    bool anyFailed_ = false;
    bool quit_ = false;
    bool paused_ = false;
};

}  // namespace

std::shared_ptr<engine::RenderBackend> WindowRenderBackend() { return g_backend; }

namespace {
// Plain handles: destroying or copying this neither closes nor duplicates the window. Close has to
// be called once for each window opened.
struct OpenWindow {
    SDL_Window* window = nullptr;
    std::shared_ptr<engine::SdlRenderBackend> backend;
};

// Opens the window and its renderer; nullopt (with a warning line) when none can open.
std::optional<OpenWindow> Open(bool needDisplay) {
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (needDisplay && !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        engine::Log::Warning("No display: running headless");
        return std::nullopt;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Warning(std::string("No window (") + SDL_GetError() + "); running headless");
        return std::nullopt;
    }
    // Without a display SDL falls back to drivers that show nothing; unless asked for by name, that is headless.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        // Each failure after SDL_InitSubSystem shuts video down again, so Close is owed only for a
        // window that was returned.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        engine::Log::Warning("No display: running headless");
        return std::nullopt;
    }
    // SDL reads this hint when a texture is created, so it has to be set before any exist.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("Tapstory", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                          kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    std::string error;
    std::shared_ptr<engine::SdlRenderBackend> backend;
    if (window) backend = engine::SdlRenderBackend::ForWindow(window, &error);
    if (!window || !backend) {
        // ForWindow fills error; a window that was never created leaves its reason in SDL_GetError
        // instead.
        engine::Log::Warning("No window (" + (window ? error : std::string(SDL_GetError())) + "); running headless");
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return std::nullopt;
    }
    g_backend = backend;
    // Pixels, not window points: on a display scaled by 2 the 540 x 960 window gives a screen of
    // 1080 x 1920.
    engine::Screen::SetSize(backend->outputWidth(), backend->outputHeight());
    ConnectMouseToInput();
    engine::Log::Debug(engine::Str("Window open: ", backend->outputWidth(), " x ", backend->outputHeight(), " pixels, ",
                                   backend->rendererName(), " renderer"));
    return OpenWindow{window, backend};
}

// Both references to the backend go before the window it draws to. A copy from WindowRenderBackend
// still held elsewhere would outlive the window.
void Close(OpenWindow& w) {
    g_backend.reset();
    w.backend.reset();
    SDL_DestroyWindow(w.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace

std::optional<int> RunWindow(const Options& options) {
    auto window = Open(true);
    if (!window) return std::nullopt;
    int status = 0;
    {
        // The block ends the lives of the run and the app, in that order, before Close takes the
        // window away.
        GameApp app(options);
        std::string error;
        if (!app.Start(&error)) {
            std::cerr << "tapstory: " << error << "\n";
            status = 2;
        } else {
            WindowRun run(window->window, options);
            status = run.Loop(app);
        }
    }
    Close(*window);
    return status;
}

// The order of the members matters: automation and run are built from app, and run from window
// too. Destruction goes the other way, so run and automation go before the app they use.
struct WindowGame::Parts {
    OpenWindow window;
    GameApp app;
    Automation automation;
    WindowRun run;
    Parts(OpenWindow w, const Options& options)
        : window(std::move(w)), app(options), automation(app), run(window.window, app.options()) {}
};

std::unique_ptr<WindowGame> WindowGame::OpenForStartInPieces(const Options& options, std::string* error) {
    auto window = app::Open(false);
    if (!window) {
        *error = "no window could open";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<WindowGame> game(new WindowGame);
    game->parts_ = std::make_unique<Parts>(std::move(*window), options);
    return game;
}

void WindowGame::ShowLoadingScreen() {
    parts_->app.ShowLoadingScreen();
    // Events come first, so a resize already waiting is in effect when the loading screen is
    // drawn. A close request is remembered for the first Frame.
    parts_->run.HandleEvents(parts_->app);
    parts_->run.Redraw(parts_->app);
}

WindowGame::~WindowGame() {
    if (!parts_) return;
    parts_->app.Stop();
    // The handles are copied out because reset destroys the Parts that hold them; the app is then
    // gone before its window closes.
    OpenWindow window = parts_->window;
    parts_.reset();
    Close(window);
}

bool WindowGame::Frame() {
    // A paused turn counts as going on. Loop is never entered here, so no script is opened and
    // Frame steps or redraws on each call.
    return parts_->run.Frame(parts_->app, parts_->automation) != WindowRun::FrameOutcome::Stop;
}

GameApp& WindowGame::app() { return parts_->app; }
Automation& WindowGame::automation() { return parts_->automation; }

}  // namespace app
