#pragma once
namespace engine {
class Engine;
}
namespace app {
// Draws a rewarded video being shown as a full-screen overlay with its title,
// a countdown and a close button (closing early earns nothing), and lets the
// pointer press the close button. Drawn only where the game is drawn.
void InstallVideoOverlay(engine::Engine& engine);
}  // namespace app
