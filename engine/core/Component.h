#pragma once
// The base of every behaviour on a scene object.
//
// Lifecycle, as the game's code relies on it:
//  - Awake: once, when the component is created on an object that is active in
//    the hierarchy, or later, the first time its object becomes active.
//  - OnEnable / OnDisable: each time the component starts or stops being
//    active and enabled (object activation, `setEnabled`, destruction).
//  - Start: once, in the frame step for updates, before the first Update.
//  - Update every frame, LateUpdate after all other per-frame work.
//  - OnDestroy: when destroyed (only for components that were awoken).
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
struct TypeDescriptor;
struct PointerEvent;
class Collider2D;
class Collider3D;

class Component : public Object, public std::enable_shared_from_this<Component> {
public:
    ~Component() override = default;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    // The component's registered type (for templates, the automation driver and
    // event lists); null for a type that was never registered.
    const TypeDescriptor* descriptor() const { return descriptor_; }
    const char* typeName() const;

    // Timed routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <typename T>
    Ref<T> ref() {
        return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    // Engine callbacks, overridden as needed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // Most components never override these two. The defaults say so when first
    // called, and the scene then leaves them out of its per-frame loops: an
    // override must not call Component::Update or Component::LateUpdate.
    virtual void Update() { NeedsNoCall(needsNoUpdate_); }
    virtual void LateUpdate() { NeedsNoCall(needsNoLateUpdate_); }
    virtual void OnDestroy() {}

    // Pointer on this object's collider: pressed here, then drag and release
    // wherever the pointer goes.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Trigger contacts of this object's colliders.
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnTriggerEnter3D(Collider3D&) {}
    virtual void OnTriggerExit3D(Collider3D&) {}
    // The app lost (true) or regained (false) focus.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Scene;
    static void NeedsNoCall(bool& flag) {
        flag = true;
        ++noCallsDeclared_;
    }
    // Bumped whenever a component turns out to need no Update or LateUpdate.
    static inline unsigned noCallsDeclared_ = 0;
    SceneObject* owner_ = nullptr;
    const TypeDescriptor* descriptor_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable was the last of the pair sent
    bool needsNoUpdate_ = false, needsNoLateUpdate_ = false;
};

}  // namespace engine
