#pragma once
// A scene object: a name, a tag, an automation id, an active flag, a transform
// and components. Objects own their children; the scene owns the roots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
struct TypeDescriptor;

class SceneObject : public Object, public std::enable_shared_from_this<SceneObject> {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) {
        tag_ = std::move(t);
        ++tagChanges_;
    }
    // Counts tag changes anywhere: a cache of a tagged object (the main camera) checks it.
    static unsigned tagChanges() { return tagChanges_; }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    // Automation id ("hud.hint"): how scripts and tests reach a control.
    const std::string& id() const { return id_; }
    void setId(std::string i) { id_ = std::move(i); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    // Null while the object is being built and not yet in a scene.
    Scene* scene() const { return scene_; }
    Ref<SceneObject> ref() { return Ref<SceneObject>(shared_from_this()); }

    // "Root/Child/Leaf" from the scene root.
    std::string Path() const;
    // A descendant by path of names ("Poses/Win"); "" or "." is this object.
    SceneObject* FindChild(std::string_view path) const;
    bool IsDescendantOf(const SceneObject* ancestor) const;
    // Appends a child that is in no tree yet (in the scene, it is attached at once).
    void AddChild(std::shared_ptr<SceneObject> child);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    // Adds an already made component (the template loader does this).
    Component* AddComponent(std::shared_ptr<Component> component, const TypeDescriptor* descriptor);
    // Removes a component at once: no further callbacks, handles read missing now.
    bool RemoveComponentNow(Component* component);

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants in scene order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const;

private:
    static inline unsigned tagChanges_ = 0;
    friend class Scene;
    friend class Transform;
    friend class Component;
    void SetParentInternal(SceneObject* newParent, int index);
    void RefreshActiveInHierarchy(bool parentActive);
    void SendActivation(bool nowActive);
    template <typename T, typename F>
    void VisitComponentsInChildren(bool includeInactive, F&& f) const;

    // The hierarchy and the transform first, next to the alive flag: moving an
    // object reads and writes only these (see Transform's fields).
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    Transform transform_;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    std::string name_, tag_ = "Untagged", id_;
};

template <typename T, typename... Args>
T* SceneObject::AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c), nullptr);
    return raw;
}

template <typename T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T, typename F>
void SceneObject::VisitComponentsInChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && scene_ && !activeInHierarchy_) return;
    std::vector<const SceneObject*> stack{this};  // pre-order: scene order
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                if (!f(t)) return;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if (includeInactive || (*it)->activeSelf_) stack.push_back(it->get());
    }
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponentsInChildren<T>(includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitComponentsInChildren<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
