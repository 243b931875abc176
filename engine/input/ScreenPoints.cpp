/*
 * Finds an object's screen position by asking the registered providers from newest to oldest, then
 * falls back to projecting its world position through the main camera.
 */
#include "engine/input/ScreenPoints.h"

#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
std::vector<ScreenPoints::Provider>& Providers() {
    // Built on first use, so a provider can be added even during static initialisation.
    static std::vector<ScreenPoints::Provider> list;
    return list;
}
}  // namespace

void ScreenPoints::AddProvider(Provider provider) { Providers().push_back(std::move(provider)); }

std::optional<Vec2> ScreenPoints::Of(const SceneObject& object) {
    auto& list = Providers();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto p = (*it)(object)) return p;
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return cam->WorldToScreenPoint(object.transform().position()).xy();
}

}  // namespace engine
