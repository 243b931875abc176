#pragma once
// The automation driver's input commands (tap, press, move, release, drag,
// path, pinch) and `get`. Input goes through the engine's input state, the
// same one the window feeds.
#include <functional>
#include <nlohmann/json.hpp>

namespace engine {
class SceneObject;
}

namespace app {

// Adds fields to the answer of `get` (alpha, text, sprite, fill,
// interactable: each layer that has them adds a provider). A provider writes
// only what the object has.
using GetFieldProvider = std::function<void(const engine::SceneObject&, nlohmann::ordered_json& answer)>;
void AddGetFieldProvider(GetFieldProvider provider);

}  // namespace app
