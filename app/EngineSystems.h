#pragma once
namespace app {
class GameApp;
// Installs the engine facilities that plug into the frame (input, physics,
// tweens, drawing, audio, ...) into a freshly made engine. Each facility adds
// its own line in EngineSystems.cpp.
void InstallEngineSystems(GameApp& app);

// Lets physics queries and pointer presses break ties the way the eye does:
// an object drawn on top is the one under the finger.
void ConnectDrawingOrderToPhysics();
}  // namespace app
