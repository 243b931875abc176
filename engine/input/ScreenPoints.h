#pragma once
// Where an object is on the screen, for the automation driver and tests: by
// default its world position through the main camera. A layer that places
// objects differently (the interface canvas) adds a provider; the newest
// provider that answers wins.
#include <functional>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class ScreenPoints {
public:
    using Provider = std::function<std::optional<Vec2>(const SceneObject&)>;
    static void AddProvider(Provider provider);
    // Screen pixels (origin bottom left); nullopt when nothing can place it (no main camera).
    static std::optional<Vec2> Of(const SceneObject& object);
};

}  // namespace engine
