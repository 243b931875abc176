/*
 * Loads event calls from template JSON, runs them and writes them back. Reading checks the type,
 * method and argument of an entry at once, but leaves its target path to a deferred step. A loaded
 * call keeps the target object and a pointer to the method entry, not the component itself, so
 * Invoke looks the component up again each time. Entries that can't run are logged and skipped,
 * and the rest of the list goes on.
 */
#include "engine/core/EventList.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

const TypeDescriptor& SceneObjectMethods() {
    // Built once, on first use. Loaded calls keep pointers into its method list, so the list must
    // not grow or change after this.
    static const TypeDescriptor d = [] {
        TypeDescriptor t;
        t.name = "SceneObject";
        t.methods.push_back(MethodInfo{"SetActive", true,
                                       [](const Json& j, LoadContext& c) {
                                           // The value read here is thrown away: this step only
                                           // checks the argument while loading. The call below
                                           // reads the JSON again.
                                           bool b = false;
                                           return FieldCodec<bool>::Read(j, b, c);
                                       },
                                       [](void* obj, const Json& j) {
                                           // Testing the type first keeps get from throwing; an
                                           // argument that is not a boolean counts as false.
                                           static_cast<SceneObject*>(obj)->SetActive(j.is_boolean() && j.get<bool>());
                                       }});
        t.methods.push_back(MethodInfo{"Destroy", false, [](const Json&, LoadContext&) { return true; },
                                       [](void* obj, const Json&) {
                                           // The cast relies on the caller passing a SceneObject,
                                           // as the "SceneObject" branch of Invoke does. An object
                                           // in no scene is left alone.
                                           auto* o = static_cast<SceneObject*>(obj);
                                           if (o->scene()) o->scene()->Destroy(o);
                                       }});
        return t;
    }();
    return d;
}

void EventList::Invoke() const {
    const auto calls = calls_;  // a call may rebuild the list it belongs to
    for (const Call& call : calls) {
        SceneObject* target = call.target.get();
        if (!target || !call.method) {
            Log::Warning(Str("Event call ", call.typeName, ".", call.method ? call.method->name : "?",
                             " skipped: its target is gone"));
            continue;
        }
        // A scene object is not a component, so it is passed directly and the component registry
        // is not asked.
        if (call.typeName == "SceneObject") {
            call.method->call(target, call.arg);
            continue;
        }
        const TypeDescriptor* d = TypeRegistry::FindComponent(call.typeName);
        void* self = nullptr;
        // Stops at the first live component that the descriptor accepts, so with two of the same
        // type only the first gets the call. An unknown type leaves self null and ends in the
        // warning below.
        for (const auto& comp : target->components())
            if (d && comp->IsAlive() && (self = d->fromComponent(comp.get()))) break;
        if (!self) {
            Log::Warning(Str("Event call ", call.typeName, ".", call.method->name, " skipped: '", target->name(),
                             "' has no ", call.typeName));
            continue;
        }
        call.method->call(self, call.arg);
    }
    // Copied only after the configured calls have run: a listener added by one of them runs in
    // this same Invoke, while one added by another listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        if (l) l();
}

bool FieldCodec<EventList>::Read(const Json& j, EventList& v, LoadContext& c) {
    if (!j.is_array()) return c.Fail("expected a list of event calls");
    v.calls().clear();
    // Sized once, up front, because the deferred steps below keep pointers to the elements.
    // Growing the list with push_back could move them and leave those pointers dangling, so the
    // list must also stay in place until those steps have run.
    v.calls().resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope s(c, i);
        const Json& e = j[i];
        if (!e.is_object()) return c.Fail("expected {\"target\", \"call\", \"arg\"}");
        // Refusing unknown keys makes a misspelling such as "args" fail the load instead of being
        // ignored.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
                return c.Fail("unknown key '" + it.key() + "' in an event call");
        if (!e.contains("call") || !e["call"].is_string()) return c.Fail("an event call needs \"call\": \"Type.Method\"");
        const std::string callName = e["call"].get<std::string>();
        // Splits at the last dot: "A.B.Close" gives type "A.B" and method "Close".
        const auto dot = callName.rfind('.');
        if (dot == std::string::npos) return c.Fail("\"call\" must be \"Type.Method\", not '" + callName + "'");
        const std::string typeName = callName.substr(0, dot), methodName = callName.substr(dot + 1);
        const TypeDescriptor* d = typeName == "SceneObject" ? &SceneObjectMethods() : TypeRegistry::FindComponent(typeName);
        if (!d) return c.Fail("unknown component type '" + typeName + "'");
        const MethodInfo* m = d->FindMethod(methodName);
        if (!m) return c.Fail("'" + typeName + "' offers no method '" + methodName + "' to event lists");
        const Json arg = e.contains("arg") ? e["arg"] : Json();
        if (m->takesArg) {
            LoadContext::Scope a(c, "arg");
            if (!e.contains("arg")) return c.Fail("'" + callName + "' needs an \"arg\"");
            if (!m->check(arg, c)) return false;
        } else if (e.contains("arg")) {
            return c.Fail("'" + callName + "' takes no argument");
        }
        EventList::Call& call = v.calls()[i];
        call.typeName = typeName;
        call.method = m;
        call.arg = arg;
        // A missing target, or one that is not text, becomes an empty path and is left to
        // ResolveRefObject.
        const std::string path = e.contains("target") && e["target"].is_string() ? e["target"].get<std::string>() : "";
        if (!c.root) return c.Fail("an event list outside a template");
        LoadContext::Scope t(c, "target");
        EventList::Call* slot = &call;
        // Path and type name are captured by value, since these locals are gone when the step
        // runs.
        c.Defer([slot, path, typeName](LoadContext& ctx) {
            SceneObject* o = detail::ResolveRefObject(ctx, path);
            if (!o) return false;
            if (typeName != "SceneObject") {
                const TypeDescriptor* td = TypeRegistry::FindComponent(typeName);
                bool has = false;
                // Checked while loading, so a target without the component fails the template
                // rather than only warning on each Invoke.
                for (const auto& comp : o->components()) has = has || td->fromComponent(comp.get()) != nullptr;
                if (!has) return ctx.Fail("'" + path + "' has no " + typeName);
            }
            slot->target = Ref<SceneObject>(detail::SharedOf(o));
            return true;
        });
    }
    return true;
}

Json FieldCodec<EventList>::Write(const EventList& v) {
    Json out = Json::array();
    for (const auto& call : v.calls()) {
        Json e = Json::object();
        e["target"] = detail::WriteObjectPath(call.target.get());
        e["call"] = call.typeName + "." + (call.method ? call.method->name : "");
        // Written only for methods that take an argument, because Read refuses an "arg" on the
        // others.
        if (call.method && call.method->takesArg) e["arg"] = call.arg;
        out.push_back(e);
    }
    return out;
}

}  // namespace engine
