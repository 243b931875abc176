#pragma once
// Event lists configured in templates:
//   "onClick": [ { "target": "Popup", "call": "SceneObject.SetActive", "arg": false },
//                { "target": "Popup/Panel", "call": "WinPopup.OnClose" } ]
// plus listeners added from code. Invoking runs the configured calls first,
// then the listeners, in the order they were added.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class EventList {
public:
    struct Call {
        Ref<SceneObject> target;
        std::string typeName;  // "SceneObject" or a registered component type
        const MethodInfo* method = nullptr;
        Json arg;
    };

    void Invoke() const;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call>& calls() { return calls_; }

private:
    std::vector<Call> calls_;
    std::vector<std::function<void()>> listeners_;
};

// Methods a scene object itself offers to event lists.
const TypeDescriptor& SceneObjectMethods();

template <>
struct FieldCodec<EventList> {
    static bool Read(const Json& j, EventList& v, LoadContext& c);
    static Json Write(const EventList& v);
};

}  // namespace engine
