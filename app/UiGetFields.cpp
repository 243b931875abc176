// `get` on an interface object also answers its alpha (canvas group, else
// image or label), text, sprite, fill and whether it is interactable.
#include "app/InputCommands.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiInspect.h"

namespace app {
namespace {

[[maybe_unused]] const bool registered = [] {
    AddGetFieldProvider([](const engine::SceneObject& o, nlohmann::ordered_json& answer) {
        const auto ui = engine::ui::InspectUi(o);
        for (const char* key : {"alpha", "text", "sprite", "fill", "interactable"})
            if (ui.contains(key)) answer[key] = ui[key];
    });
    return true;
}();

}  // namespace
}  // namespace app
