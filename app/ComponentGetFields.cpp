// `get` also answers the plain values of the object's components (numbers,
// flags and texts, by field name), so a script can read a game component's
// state: `get Canvas/WinPopup` → "components": { "WinPopup": { "Block": true } }.
// Lists, references and other records are left out to keep the answer short.
#include "app/InputCommands.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace app {
namespace {

[[maybe_unused]] const bool registered = [] {
    AddGetFieldProvider([](const engine::SceneObject& o, nlohmann::ordered_json& answer) {
        nlohmann::ordered_json components = nlohmann::ordered_json::object();
        for (const auto& c : o.components()) {
            const engine::TypeDescriptor* d = engine::TypeRegistry::FindFor(*c);
            if (!d || d->fields.empty()) continue;
            const void* self = d->fromComponent(c.get());
            if (!self) continue;
            nlohmann::ordered_json fields = nlohmann::ordered_json::object();
            for (const engine::FieldInfo& f : d->fields) {
                const engine::Json v = f.write(self);
                if (v.is_boolean() || v.is_number() || v.is_string()) fields[f.name] = v;
            }
            if (!fields.empty()) components[d->name] = std::move(fields);
        }
        if (!components.empty()) answer["components"] = std::move(components);
    });
    return true;
}();

}  // namespace
}  // namespace app
