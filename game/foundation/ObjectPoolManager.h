#pragma once
// A pool of short-lived effect instances, per template: instances are taken
// from a first-in-first-out queue of idle ones instead of being made and
// destroyed each time.
#include <deque>
#include <map>
#include <string>

#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"

namespace ObjectPooling {

// Optional hooks for a pooled object's components.
class IRetrievedPoolObject {
public:
    virtual ~IRetrievedPoolObject() = default;
    virtual void RetrievedFromPool(const engine::TemplateRef& prefab) = 0;
};
class IDespawnedPoolObject {
public:
    virtual ~IDespawnedPoolObject() = default;
    virtual void ReturnedToPool() = 0;
};

class ObjectPoolManager : public engine::Component {
public:
    int _initialCapacity = 32;

    void SetInitialCapacity(int capacity) { _initialCapacity = capacity; }
    engine::SceneObject* SpawnObject(const engine::TemplateRef& prefab, bool setActive);
    engine::SceneObject* SpawnObject(const engine::TemplateRef& prefab, engine::Vec3 position, engine::Quat rotation,
                                     bool setActive);
    void DespawnObject(engine::SceneObject* object);
    void PermanentlyDestroyObjectsOfType(const engine::TemplateRef& prefab);
    // Destroys the idle instances of one template, or of all when `prefab` is empty.
    void EmptyPool(const engine::TemplateRef& prefab);
    std::size_t IdleCount(const engine::TemplateRef& prefab) const;

    // An instance carries its template's name: the last part of the path.
    static std::string TemplateName(const engine::TemplateRef& prefab);

    static void Describe(engine::TypeInfo<ObjectPoolManager>& t) {
        t.Field("_initialCapacity", &ObjectPoolManager::_initialCapacity);
    }

private:
    using Queue = std::deque<engine::Ref<engine::SceneObject>>;
    Queue& GetPool(const std::string& name);
    engine::SceneObject* DequeObject(const engine::TemplateRef& prefab);
    engine::SceneObject* InstantiateObject(const engine::TemplateRef& prefab, const engine::Vec3* position,
                                           const engine::Quat* rotation, bool setActive);
    void DestroyAll(Queue& queue, bool deactivateFirst);
    std::map<std::string, Queue> _pool;
};

// Put on a pooled template: returns its object to the pool a fixed time after
// each time it is shown.
class ObjectPoolDespawn : public engine::Component {
public:
    float timeToDespawn = 2.0f;
    void OnEnable() override;
    static void Describe(engine::TypeInfo<ObjectPoolDespawn>& t) {
        t.Field("timeToDespawn", &ObjectPoolDespawn::timeToDespawn);
    }
};

}  // namespace ObjectPooling
