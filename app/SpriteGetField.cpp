// `get` names the picture a sprite renderer shows, so a script can see a swap
// (a rubbed window, a switched lamp) and not only where things are.
#include "app/InputCommands.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace app {
namespace {

[[maybe_unused]] const bool registered = [] {
    AddGetFieldProvider([](const engine::SceneObject& o, nlohmann::ordered_json& answer) {
        if (const auto* sr = o.GetComponent<engine::SpriteRenderer>())
            answer["sprite"] = sr->sprite ? nlohmann::ordered_json(sr->sprite->name()) : nlohmann::ordered_json();
    });
    return true;
}();

}  // namespace
}  // namespace app
