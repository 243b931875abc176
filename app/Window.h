#pragma once
// The desktop window: a portrait 540 x 960 window (resizable; the screen is
// its drawable pixels), the engine stepped in real time and capped at the
// target frame rate, the mouse and a touch screen's fingers as fingers
// (app/WindowInput.h), F12 for a screenshot into the data folder, focus loss
// pausing the game, closing quitting in order.
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"

namespace engine {
class RenderBackend;
}

namespace app {

// The open window's backend, null when there is none (headless).
std::shared_ptr<engine::RenderBackend> WindowRenderBackend();

// Runs the game in a window until it closes; the process exit status, or
// nullopt when no window can open (no display), for the caller to go headless.
std::optional<int> RunWindow(const Options& options);

class GameApp;
class Automation;

// The game in a window, stepped one frame at a time by its owner: the browser
// calls Frame at each of its animation frames instead of a loop that blocks.
class WindowGame {
public:
    // Opens the window; null (with `error`) when none can open. The game is then started in
    // pieces (ShowLoadingScreen, then GameApp::ContinueStart), the loading screen drawn before
    // the rest is built.
    static std::unique_ptr<WindowGame> OpenForStartInPieces(const Options& options, std::string* error);
    // Draws the game's loading screen alone, the first piece of the start.
    void ShowLoadingScreen();
    ~WindowGame();
    // The window's events and one frame; false once the game has stopped.
    bool Frame();
    GameApp& app();
    Automation& automation();

private:
    WindowGame() = default;
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace app
