#pragma once
// The scene: the root objects, deferred destruction, the per-frame component
// passes and the routine scheduler.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new object, already in the scene under `parent` (a root when null).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Puts a built tree into the scene as the last child of `parent` (a root
    // when null); components of what is active get Awake and OnEnable now.
    SceneObject* Attach(std::shared_ptr<SceneObject> object, SceneObject* parent = nullptr);

    // Destruction takes effect at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Destroys at once (shutdown, tests); not for use from inside a frame's callbacks.
    void DestroyImmediate(SceneObject* object);
    bool IsPendingDestroy(const SceneObject* object) const;

    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
    // "Root/Child": a path of names from a root; inactive objects included.
    SceneObject* Find(std::string_view path) const;
    SceneObject* FindById(std::string_view id) const;
    // Every object in scene order (pre-order); the visitor returns false to stop.
    void ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive = true) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    RoutineScheduler& routines() { return routines_; }

    // Frame steps, in the order the frame loop calls them.
    void RunStartsAndUpdates();
    void RunLateUpdates();
    // Starts what became active after the frame's starts (made in an update, a
    // routine or a delayed call), so that the frame is drawn with it started.
    void RunPendingStarts();
    void FlushDestroyed();
    // Every component that is active and enabled, in scene order (rebuilt when the structure changes).
    const std::vector<Component*>& ActiveComponents();
    // Sends OnApplicationPause / OnApplicationQuit to every active component.
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Destroys every object at once (end of a run).
    void Clear();

    unsigned structureVersion() const { return structureVersion_; }
    void BumpStructure() { ++structureVersion_; }

private:
    friend class SceneObject;
    friend class Transform;
    void Teardown(SceneObject& root);
    void Detach(SceneObject& object);
    void Bury(std::shared_ptr<Component> c) { graveyard_.push_back(std::move(c)); }

    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<std::weak_ptr<SceneObject>> pendingObjects_;
    std::vector<std::weak_ptr<Component>> pendingComponents_;
    std::vector<std::shared_ptr<Component>> graveyard_;    // removed at once, freed at the end of the frame
    std::vector<std::shared_ptr<SceneObject>> detached_;  // destroyed this frame, freed after teardown
    // The active components that override Update / LateUpdate (or have not been
    // called yet), rebuilt with active_ or when one turns out to need no call.
    const std::vector<Component*>& Callees(std::vector<Component*>& list, bool Component::*needsNoCall);
    std::vector<Component*> active_;
    unsigned activeVersion_ = ~0u;
    std::vector<Component*> updating_, lateUpdating_;
    unsigned updatingVersion_ = ~0u, lateUpdatingVersion_ = ~0u;
    unsigned updatingDeclared_ = 0, lateUpdatingDeclared_ = 0;
    unsigned startedVersion_ = ~0u;  // every component of this active_ has started
    unsigned pendingStartsVersion_ = ~0u;  // RunPendingStarts found nothing to start in this structure
    unsigned structureVersion_ = 0;
    RoutineScheduler routines_;
    bool clearing_ = false;
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return true;
            found = o.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return true;
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

}  // namespace engine
