#pragma once
// An event list whose event carries a value (a toggle's new state, a scroll
// view's position). Configured the way EventList is:
//   "onValueChanged": [ { "target": "Shop", "call": "ShopPopup.OnToggleChange" },
//                       { "target": "Tab", "call": "SceneObject.SetActive", "arg": true } ]
// A call to a method that takes an argument and has no "arg" receives the
// event's value; one with an "arg" always receives that. Listeners from code
// receive the value. Configured calls run first, then listeners, in order.
#include <functional>
#include <vector>

#include "engine/core/EventList.h"

namespace engine {

template <typename T>
class ValueEventList {
public:
    void Invoke(const T& value) const {
        if (!calls_.calls().empty()) {
            EventList bound = calls_;  // a call may rebuild the list it belongs to
            const Json v = FieldCodec<T>::Write(value);
            for (std::size_t i = 0; i < bound.calls().size() && i < passValue_.size(); ++i)
                if (passValue_[i]) bound.calls()[i].arg = v;
            bound.Invoke();
        }
        const auto listeners = listeners_;
        for (const auto& l : listeners)
            if (l) l(value);
    }
    void AddListener(std::function<void(const T&)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    const EventList& calls() const { return calls_; }

private:
    template <typename, typename>
    friend struct FieldCodec;
    EventList calls_;
    std::vector<bool> passValue_;  // per configured call: it receives the event's value
    std::vector<std::function<void(const T&)>> listeners_;
};

template <typename T>
struct FieldCodec<ValueEventList<T>> {
    static bool Read(const Json& j, ValueEventList<T>& v, LoadContext& c) {
        if (!j.is_array()) return c.Fail("expected a list of event calls");
        // Calls without "arg" to a method that takes one get a placeholder of
        // the event's type, so the usual checks (and the argument's type) apply.
        Json withArgs = j;
        std::vector<bool> pass(j.size(), false);
        for (std::size_t i = 0; i < withArgs.size(); ++i) {
            Json& e = withArgs[i];
            if (!e.is_object() || e.contains("arg") || !e.contains("call") || !e["call"].is_string()) continue;
            const std::string callName = e["call"].get<std::string>();
            const auto dot = callName.rfind('.');
            if (dot == std::string::npos) continue;
            const std::string typeName = callName.substr(0, dot);
            const TypeDescriptor* d =
                typeName == "SceneObject" ? &SceneObjectMethods() : TypeRegistry::FindComponent(typeName);
            const MethodInfo* m = d ? d->FindMethod(callName.substr(dot + 1)) : nullptr;
            if (!m || !m->takesArg) continue;
            e["arg"] = FieldCodec<T>::Write(T{});
            LoadContext probe;
            if (!m->check(e["arg"], probe)) {
                LoadContext::Scope s(c, i);
                return c.Fail("'" + callName + "' cannot take this event's value; give it an \"arg\"");
            }
            pass[i] = true;
        }
        v.passValue_ = std::move(pass);
        return FieldCodec<EventList>::Read(withArgs, v.calls_, c);
    }
    static Json Write(const ValueEventList<T>& v) {
        Json out = FieldCodec<EventList>::Write(v.calls_);
        for (std::size_t i = 0; i < out.size() && i < v.passValue_.size(); ++i)
            if (v.passValue_[i]) out[i].erase("arg");
        return out;
    }
};

}  // namespace engine
