/*
 * Reuses scene objects by keeping idle ones in queues keyed by template name. SpawnObject takes
 * the oldest idle instance or builds a new one, and DespawnObject deactivates an object and queues
 * it under its own name. That name is therefore the link between an instance and its pool, and
 * must not change while the object is in use. Instances that are out are not tracked, so the
 * destroying methods reach idle ones alone. ObjectPoolDespawn returns its object by itself after a
 * delay.
 */
#include "game/foundation/ObjectPoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/foundation/TaskUtil.h"

namespace ObjectPooling {

ENGINE_COMPONENT(ObjectPooling::ObjectPoolManager);
ENGINE_COMPONENT(ObjectPooling::ObjectPoolDespawn);

std::string ObjectPoolManager::TemplateName(const engine::TemplateRef& prefab) {
    // "Effects/Hit/Spark" gives "Spark", and a path without a slash is used whole. Templates in
    // different folders that share a last part also share one queue.
    const auto slash = prefab.path.rfind('/');
    return slash == std::string::npos ? prefab.path : prefab.path.substr(slash + 1);
}

ObjectPoolManager::Queue& ObjectPoolManager::GetPool(const std::string& name) {
    // std::deque has no reserve; _initialCapacity stays a tuning value for the queues.
    return _pool[name];
}

engine::SceneObject* ObjectPoolManager::DequeObject(const engine::TemplateRef& prefab) {
    Queue& queue = GetPool(TemplateName(prefab));
    if (queue.empty()) return nullptr;
    engine::Ref<engine::SceneObject> oldest = queue.front();
    queue.pop_front();
    engine::SceneObject* o = oldest.get();
    // The dead reference has already been popped; returning null makes SpawnObject build a
    // replacement, even if live instances wait further back.
    if (!o) {
        engine::Log::Warning("Pooled instance of '" + TemplateName(prefab) + "' was destroyed while idle");
        return nullptr;
    }
    // Hooks run before SpawnObject sets the active state. A newly built instance does not pass
    // through here, so its components get no RetrievedFromPool call.
    for (const auto& c : o->components())
        if (auto* hook = dynamic_cast<IRetrievedPoolObject*>(c.get())) hook->RetrievedFromPool(prefab);
    return o;
}

engine::SceneObject* ObjectPoolManager::InstantiateObject(const engine::TemplateRef& prefab,
                                                          const engine::Vec3* position, const engine::Quat* rotation,
                                                          bool setActive) {
    GetPool(TemplateName(prefab));
    std::string error;
    auto tree = engine::Templates::Build(prefab.path, &error);
    if (!tree) {
        engine::Log::Error("The pool cannot make '" + prefab.path + "': " + error);
        return nullptr;
    }
    // Pose, active state and name are all set while the tree is still detached, so it enters the
    // scene complete.
    if (position) tree->transform().setLocalPosition(*position);
    if (rotation) tree->transform().setLocalRotation(*rotation);
    tree->SetActive(setActive);
    // DespawnObject finds the queue by this name.
    tree->setName(TemplateName(prefab));
    return scene().Attach(std::move(tree));
}

engine::SceneObject* ObjectPoolManager::SpawnObject(const engine::TemplateRef& prefab, bool setActive) {
    if (engine::SceneObject* o = DequeObject(prefab)) {
        o->SetActive(setActive);
        return o;
    }
    return InstantiateObject(prefab, nullptr, nullptr, setActive);
}

engine::SceneObject* ObjectPoolManager::SpawnObject(const engine::TemplateRef& prefab, engine::Vec3 position,
                                                    engine::Quat rotation, bool setActive) {
    if (engine::SceneObject* o = DequeObject(prefab)) {
        // The pose is set before activation, so components enabled by SetActive already see the
        // object in its new place.
        o->transform().setPosition(position);
        o->transform().setRotation(rotation);
        o->SetActive(setActive);
        return o;
    }
    return InstantiateObject(prefab, &position, &rotation, setActive);
}

void ObjectPoolManager::DespawnObject(engine::SceneObject* object) {
    if (!object) return;
    object->SetActive(false);
    for (const auto& c : object->components())
        if (auto* hook = dynamic_cast<IDespawnedPoolObject*>(c.get())) hook->ReturnedToPool();
    // The pool keeps a reference, not ownership: the scene may still destroy the object while it
    // is idle, which DequeObject checks for.
    GetPool(object->name()).push_back(object->ref());
}

void ObjectPoolManager::DestroyAll(Queue& queue, bool deactivateFirst) {
    for (auto& ref : queue)
        if (engine::SceneObject* o = ref.get()) {
            if (deactivateFirst && o->activeSelf()) o->SetActive(false);
            o->scene()->Destroy(o);
        }
    queue.clear();
}

void ObjectPoolManager::PermanentlyDestroyObjectsOfType(const engine::TemplateRef& prefab) {
    DestroyAll(GetPool(TemplateName(prefab)), true);
}

void ObjectPoolManager::EmptyPool(const engine::TemplateRef& prefab) {
    if (!prefab.empty()) {
        DestroyAll(GetPool(TemplateName(prefab)), false);
        return;
    }
    for (auto& [name, queue] : _pool) DestroyAll(queue, false);
    // DestroyAll empties the queues but leaves their names, so the map is cleared once the loop is
    // over.
    _pool.clear();
}

std::size_t ObjectPoolManager::IdleCount(const engine::TemplateRef& prefab) const {
    // Uses find instead of GetPool so that asking about an unknown template does not add a queue.
    // Instances destroyed while idle still count until they are dequeued.
    auto it = _pool.find(TemplateName(prefab));
    return it == _pool.end() ? 0 : it->second.size();
}

void ObjectPoolDespawn::OnEnable() {
    // Runs on every enable, so a reused instance gets a new countdown. The pool is looked up when
    // the delay ends; if there is none, the object stays as it is.
    TaskUtil::Delay(
        this,
        [this] {
            // The pool manager lives on the game scene; the game controller will
            // hand out its own reference once it exists.
            if (auto* pool = scene().FindObjectOfType<ObjectPoolManager>()) pool->DespawnObject(&gameObject());
        },
        timeToDespawn);
}

}  // namespace ObjectPooling
