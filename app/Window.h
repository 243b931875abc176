#pragma once
// The desktop window: a portrait 540 x 960 window (resizable; the screen is
// its drawable pixels), the engine stepped in real time and capped at the
// target frame rate, the mouse and a touch screen's fingers as fingers
// (app/WindowInput.h), F12 for a screenshot into the data folder, focus loss
// pausing the game, closing quitting in order.
#include <memory>
#include <optional>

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

}  // namespace app
