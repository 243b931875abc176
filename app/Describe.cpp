/*
 * Lists the registered component types as JSON by making one throwaway instance of each and
 * reading its fields through the type's descriptor.
 */
#include "app/Describe.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"

namespace app {

std::string DescribeComponents() {
    using Json = nlohmann::ordered_json;
    Json components = Json::array();
    for (const std::string& name : engine::TypeRegistry::ComponentNames()) {
        const engine::TypeDescriptor* d = engine::TypeRegistry::FindComponent(name);
        if (!d) continue;
        // A fresh instance, never attached or awoken: its fields hold the defaults a template starts from.
        const std::shared_ptr<engine::Component> instance = d->create ? d->create() : nullptr;
        // Without a create function, or when fromComponent gives null, the fields are still
        // listed, each with a null default.
        const void* self = instance ? d->fromComponent(instance.get()) : nullptr;
        Json fields = Json::array();
        for (const engine::FieldInfo& f : d->fields)
            fields.push_back(Json{{"name", f.name}, {"default", self ? f.write(self) : Json()}});
        // takesArg tells the reader whether an event that calls the method has to supply an
        // argument.
        Json methods = Json::array();
        for (const engine::MethodInfo& m : d->methods)
            methods.push_back(Json{{"name", m.name}, {"takesArg", m.takesArg}});
        components.push_back(Json{{"name", name}, {"fields", fields}, {"methods", methods}});
    }
    // Indented by two, with a closing newline so the text can be printed as it is.
    return Json{{"components", components}}.dump(2) + "\n";
}

}  // namespace app
