/*
 * Keeps the object tree and carries components through their lives. A change to the tree or to
 * activity first refreshes the activeInHierarchy_ flags and then sends Awake, OnEnable or
 * OnDisable, with awoken_, enableSent_ and started_ guarding against repeats. Such changes also
 * raise a structure version, by which the frame passes know when to rebuild their cached component
 * lists. Destroy only queues; FlushDestroyed later runs the callbacks, unlinks the objects and
 * frees them last, so a pass in progress can keep using its pointers.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// ---------------------------------------------------------------- Transform

bool detail::TransformAlive(const Transform* t) { return t && t->gameObject().IsAlive(); }

Ref<Transform> Transform::ref() const {
    std::shared_ptr<SceneObject> owner = owner_->shared_from_this();
    // The transform is a member of its object, so this pointer shares the object's ownership count
    // and the handle expires together with the object.
    return Ref<Transform>(std::shared_ptr<Transform>(owner, &owner->transform()));
}

// Raises version_ throughout the subtree, since moving a parent changes a child's world matrix
// even when the child's local values stay the same.
void Transform::MarkDirty() {
    ++version_;
    if (worldDirty_) {
        // Children of a dirty transform are dirty already; still bump their versions.
        for (auto& c : owner_->children_) c->transform_.MarkDirty();
        return;
    }
    worldDirty_ = true;
    for (auto& c : owner_->children_) c->transform_.MarkDirty();
}

void Transform::MarkChanged() {
    // Stops at the first transform already flagged, so repeated changes in one place cost a single
    // check.
    for (Transform* t = this; t && !t->subtreeChanged_; t = t->owner_->parent_ ? &t->owner_->parent_->transform_ : nullptr)
        t->subtreeChanged_ = true;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
    MarkChanged();
}
void Transform::setLocalEulerAngles(Vec3 degrees) {
    // Keeps the degrees as given, so 370 stays 370 here; setLocalRotation derives them from the
    // quaternion instead and may arrive at other angles for the same rotation.
    localEuler_ = degrees;
    localRotation_ = Quat::Euler(degrees);
    MarkDirty();
    MarkChanged();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = q;
    localEuler_ = q.ToEuler();
    MarkDirty();
    MarkChanged();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
    MarkChanged();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Computed on demand. The recursion brings the parent's matrix up to date first, and the
        // product is kept until MarkDirty.
        const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        world_ = owner_->parent_ ? owner_->parent_->transform_.localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    // The fourth vector of the matrix holds the translation, which is where the object's own
    // origin lies in the world.
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::setPosition(Vec3 world) {
    if (owner_->parent_)
        setLocalPosition(owner_->parent_->transform_.InverseTransformPoint(world));
    else
        setLocalPosition(world);
}

Quat Transform::rotation() const {
    // Multiplies the quaternions up the chain rather than reading the matrix, so scale cannot
    // distort the result.
    return owner_->parent_ ? owner_->parent_->transform_.rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left to get the
    // local one back.
    setLocalRotation(owner_->parent_ ? owner_->parent_->transform_.rotation().Inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // A plain product per axis that leaves rotation out. With an unevenly scaled, rotated parent
    // the true shape is skewed, and three numbers can only approximate it.
    for (SceneObject* p = owner_->parent_; p; p = p->parent_) s = Vec3::Scale(s, p->transform_.localScale_);
    return s;
}

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* p = newParent ? &newParent->gameObject() : nullptr;
    if (p == owner_->parent_) return;
    // A cycle would make every walk up the parents endless and cut the branch off from the roots.
    if (p && (p == owner_ || p->IsDescendantOf(owner_))) {
        Log::Error(Str("Cannot parent '", owner_->name(), "' under its own descendant '", p->name(), "'"));
        return;
    }
    // Read before the move, because afterwards the same calls would answer through the new parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    owner_->SetParentInternal(p, -1);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5. Where the parent's
        // axis is practically zero, the world value is taken as it is instead of dividing.
        const Vec3 ps = p ? p->transform_.lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
        setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[static_cast<std::size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
    // Roots are siblings of each other in the scene's list. An object with neither parent nor
    // scene searches its own children, is not found there, and answers 0.
    const auto& list = owner_->parent_ ? owner_->parent_->children_
                                       : (owner_->scene_ ? owner_->scene_->roots_ : owner_->children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = owner_->parent_ ? &owner_->parent_->children_ : (owner_->scene_ ? &owner_->scene_->roots_ : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& c) { return c.get() == owner_; });
    if (it == list->end()) return;
    // Holds a share while the object is in no list; without it, the erase could free the object.
    auto self = *it;
    list->erase(it);
    // The index counts places after the removal: moving A to 2 in A B C D gives B C A D. Clamping
    // is what lets SetAsLastSibling pass a huge number.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), self);
    // The order of siblings decides the order of callbacks, so the cached component lists must be
    // rebuilt.
    if (owner_->scene_) owner_->scene_->BumpStructure();
    ++version_;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(const std::string& path) const {
    SceneObject* o = owner_->FindChild(path);
    // FindChild answers an empty path with the object itself; a search for a child reports that as
    // not found.
    return o && o != owner_ ? &o->transform_ : nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    return ancestor && (owner_ == &ancestor->gameObject() || owner_->IsDescendantOf(&ancestor->gameObject()));
}

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return *owner_->scene(); }
bool Component::isActiveAndEnabled() const { return alive_ && enabled_ && owner_ && owner_->activeInHierarchy(); }
const char* Component::typeName() const { return descriptor_ ? descriptor_->name.c_str() : "Component"; }

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!owner_ || !owner_->scene_) return;
    owner_->scene_->BumpStructure();
    // Before Awake only the flag is recorded, and activation sends OnEnable later. enableSent_
    // pairs the two callbacks, and it changes before each call so that a callback switching the
    // component again sees the current state.
    if (value && owner_->activeInHierarchy() && awoken_ && !enableSent_) {
        enableSent_ = true;
        OnEnable();
    } else if (!value && enableSent_) {
        enableSent_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Deactivation stops routines, so one started on an inactive object would break that rule; the
    // caller gets an empty handle.
    if (!alive_ || !owner_ || !owner_->activeInHierarchy() || !owner_->scene_) {
        Log::Warning(Str("Routine not started: '", owner_ ? owner_->name() : std::string("?"),
                         "' is inactive or gone"));
        return {};
    }
    return RoutineHandle(owner_->scene_->routines().Start(this, std::move(routine)));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (owner_ && owner_->scene_) owner_->scene_->routines().Stop(handle.lock());
}

void Component::StopAllRoutines() {
    if (owner_ && owner_->scene_) owner_->scene_->routines().StopAllOf(this);
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string name) : transform_(*this), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    if (path.empty() || path == ".") return const_cast<SceneObject*>(this);
    const SceneObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Cuts off the part just read: "Panel/../Icon" enters Panel, returns to its parent and
        // then looks for Icon. Each ".." may also climb above the starting object.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const SceneObject* next = nullptr;
        // The first child of that name is followed without backtracking: if it lacks the rest of
        // the path, a later child of the same name is not tried.
        for (const auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Component* SceneObject::AddComponent(std::shared_ptr<Component> component, const TypeDescriptor* descriptor) {
    Component* c = component.get();
    c->owner_ = this;
    if (descriptor) c->descriptor_ = descriptor;
    if (!c->descriptor_) c->descriptor_ = TypeRegistry::FindFor(*c);
    components_.push_back(std::move(component));
    // On an object still being built no callback runs. Attach sends them once the whole tree is in
    // the scene, so Awake can look around in it.
    if (scene_) {
        scene_->BumpStructure();
        if (activeInHierarchy_) {
            c->awoken_ = true;
            c->Awake();
            // Every condition is read again because Awake may have removed or disabled the
            // component, deactivated the object, or enabled the component itself, in which case
            // setEnabled has already sent OnEnable.
            if (c->alive_ && c->enabled_ && activeInHierarchy_ && !c->enableSent_) {
                c->enableSent_ = true;
                c->OnEnable();
            }
        }
    }
    return c;
}

bool SceneObject::RemoveComponentNow(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == component; });
    if (it == components_.end()) return false;
    // Keeps the component alive through its own callbacks, which may change the list that owns it.
    std::shared_ptr<Component> keep = *it;
    if (keep->enableSent_) {
        keep->enableSent_ = false;
        keep->OnDisable();
    }
    if (keep->awoken_) keep->OnDestroy();
    // Cleared after OnDestroy, so handles to the component still resolve inside that callback.
    keep->alive_ = false;
    // Comes after the callbacks to catch a routine that one of them started.
    if (scene_) scene_->routines().StopAllOf(keep.get());
    // Look it up again: the callbacks may have added or removed components.
    it = std::find(components_.begin(), components_.end(), keep);
    if (it != components_.end()) components_.erase(it);
    if (scene_) {
        scene_->BumpStructure();
        // Handed to the scene instead of being freed here, since a frame pass may still hold the
        // raw pointer.
        scene_->Bury(std::move(keep));
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside a scene the flag alone is enough; Attach works out the effective state later.
    if (!scene_) return;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool now = active && parentActive;
    // Under an inactive parent nothing changes in effect, so no callback is sent. Activating the
    // parent later takes the recorded flag into account.
    if (now == activeInHierarchy_) return;
    scene_->BumpStructure();
    RefreshActiveInHierarchy(parentActive);
    SendActivation(now);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    // An object outside any scene never counts as active, whatever its own flag says.
    activeInHierarchy_ = scene_ && activeSelf_ && parentActive;
    for (auto& c : children_) c->RefreshActiveInHierarchy(activeInHierarchy_);
}

// Sends Awake/OnEnable (or OnDisable) through the subtree whose activity just
// changed. Flags were refreshed first, so a callback that looks around sees
// the new state; each object is re-checked before its turn because a callback
// may change activity again.
void SceneObject::SendActivation(bool nowActive) {
    // Lists the subtree parent first, with children pushed in reverse so that they come off the
    // stack in order: a root with children A (holding A1) and B gives root, A, A1, B. The shared
    // pointers keep objects alive during the callbacks.
    std::vector<std::shared_ptr<SceneObject>> order;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o->shared_from_this());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->activeSelf_) stack.push_back(it->get());
    }
    for (auto& o : order) {
        if (!o->alive_ || o->activeInHierarchy_ != nowActive) continue;
        auto comps = o->components_;  // callbacks may add components
        for (auto& c : comps) {
            if (!c->alive_ || c->owner_ != o.get()) continue;
            if (nowActive) {
                // An earlier component's callback may have switched the object off, and the rest
                // must then not be woken.
                if (!o->activeInHierarchy_) break;
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                if (c->alive_ && c->enabled_ && o->activeInHierarchy_ && !c->enableSent_) {
                    c->enableSent_ = true;
                    c->OnEnable();
                }
            } else {
                // Applies to disabled components too, and comes before OnDisable. Routines stopped
                // here do not resume when the object becomes active again.
                if (o->scene_) o->scene_->routines().StopAllOf(c.get());
                if (c->enableSent_) {
                    c->enableSent_ = false;
                    c->OnDisable();
                }
            }
        }
    }
}

void SceneObject::SetParentInternal(SceneObject* newParent, int index) {
    // The object leaves one list before it enters the other, and this share keeps it alive in
    // between.
    std::shared_ptr<SceneObject> self = shared_from_this();
    // Moving keeps scene_ as it is, so entering a scene has to go through Attach, which sets it
    // for the whole subtree.
    if (newParent && newParent->scene_ != scene_) {
        Log::Error(Str("Cannot move '", name_, "' between a scene and an object being built"));
        return;
    }
    Scene* scene = scene_;
    if (parent_)
        std::erase(parent_->children_, self);
    else if (scene)
        std::erase(scene->roots_, self);
    parent_ = newParent;
    std::vector<std::shared_ptr<SceneObject>>* to = newParent ? &newParent->children_ : (scene ? &scene->roots_ : nullptr);
    if (to) {
        // A negative or too large index appends; SetParent passes -1 for this.
        if (index < 0 || index >= static_cast<int>(to->size()))
            to->push_back(self);
        else
            to->insert(to->begin() + index, self);
    }
    transform_.worldDirty_ = false;  // force the walk below
    transform_.MarkDirty();
    transform_.MarkChanged();
    if (!scene) return;
    scene->BumpStructure();
    // Callbacks go out only if the move changed the effective activity; going from one active
    // parent to another sends none.
    const bool was = activeInHierarchy_;
    RefreshActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
    if (was != activeInHierarchy_) SendActivation(activeInHierarchy_);
}

void SceneObject::AddChild(std::shared_ptr<SceneObject> child) {
    if (child->scene_ || child->parent_) {
        Log::Error(Str("'", child->name_, "' already has a place"));
        return;
    }
    // In a live scene the child must go through Attach to be given its scene and woken; otherwise
    // linking it is enough.
    if (scene_) {
        scene_->Attach(std::move(child), this);
        return;
    }
    child->parent_ = this;
    children_.push_back(std::move(child));
}

// ---------------------------------------------------------------- Scene

Scene::Scene() = default;
Scene::~Scene() { Clear(); }

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    return Attach(std::make_shared<SceneObject>(std::move(name)), parent ? &parent->gameObject() : nullptr);
}

SceneObject* Scene::Attach(std::shared_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject* o = object.get();
    if (o->scene_) {
        Log::Error(Str("'", o->name(), "' is already in the scene"));
        return o;
    }
    // The whole subtree learns its scene before any flag or callback, because an object without a
    // scene cannot become active.
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->scene_ = this;
        for (auto& c : s->children_) stack.push_back(c.get());
    }
    o->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    o->transform_.worldDirty_ = false;
    o->transform_.MarkDirty();
    o->transform_.MarkChanged();
    BumpStructure();
    o->RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    // Sent last, when the object is linked and its flags are set. An inactive subtree gets its
    // Awake when it is first activated.
    if (o->activeInHierarchy_) o->SendActivation(true);
    return o;
}

void Scene::Destroy(SceneObject* object) {
    // The object stays alive and keeps running until FlushDestroyed. Asking twice is harmless: the
    // second entry finds it already dead.
    if (object && object->alive_) pendingObjects_.push_back(object->shared_from_this());
}

void Scene::Destroy(Component* component) {
    if (component && component->alive_) pendingComponents_.push_back(component->shared_from_this());
}

bool Scene::IsPendingDestroy(const SceneObject* object) const {
    for (auto& w : pendingObjects_)
        if (auto p = w.lock(); p && (p.get() == object || object->IsDescendantOf(p.get()))) return true;
    return false;
}

void Scene::Teardown(SceneObject& root) {
    std::vector<std::shared_ptr<SceneObject>> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o->shared_from_this());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    // Disabling is a pass of its own, so every OnDisable in the subtree runs before the first
    // OnDestroy and still finds all the objects alive.
    for (auto& o : order) {
        for (auto c : o->components_) {
            routines_.StopAllOf(c.get());
            if (c->enableSent_) {
                c->enableSent_ = false;
                c->OnDisable();
            }
        }
    }
    for (auto& o : order) {
        for (auto c : o->components_) {
            // A component that was never woken hears no OnDestroy. Parents come before children,
            // so a parent's OnDestroy can still reach its children as live objects.
            if (c->awoken_ && c->alive_) c->OnDestroy();
            c->alive_ = false;
            routines_.StopAllOf(c.get());  // OnDestroy may have started one
        }
        o->alive_ = false;
        o->activeInHierarchy_ = false;
    }
}

void Scene::Detach(SceneObject& object) {
    std::shared_ptr<SceneObject> self = object.shared_from_this();
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    std::erase(list, self);
    // Unlinked but not freed: detached_ holds the object until its owner list is cleared.
    detached_.push_back(std::move(self));
    BumpStructure();
}

void Scene::DestroyImmediate(SceneObject* object) {
    if (!object || !object->alive_) return;
    Teardown(*object);
    Detach(*object);
    detached_.clear();
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; settle everything asked for this frame.
    for (int round = 0; round < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
        // Takes the queue away, so that requests made by the callbacks land in an empty one and
        // are handled in the next round. After 16 rounds the remainder waits for the next flush.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& w : components)
            if (auto c = w.lock(); c && c->alive_ && c->owner_) c->owner_->RemoveComponentNow(c.get());
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& w : objects) {
            auto o = w.lock();
            // Already dead when it was queued twice or went down with an ancestor earlier in this
            // list.
            if (!o || !o->alive_) continue;
            Teardown(*o);
            Detach(*o);
        }
    }
    // Memory is released only here, after every round's callbacks have finished.
    detached_.clear();
    graveyard_.clear();
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so one that lacks the rest of the path does not end the search.
        if (SceneObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void Scene::ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const {
    // Visits parents before children in sibling order, and a visit returning false ends the walk.
    // The stack holds raw pointers, so a visit must not free objects still waiting on it.
    std::vector<SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (includeInactive || (*it)->activeSelf()) stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!visit(*o)) return;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            if (includeInactive || (*it)->activeSelf()) stack.push_back(it->get());
    }
}

SceneObject* Scene::FindById(std::string_view id) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (o.id() == id) found = &o;
        return found == nullptr;
    });
    return found;
}

const std::vector<Component*>& Scene::ActiveComponents() {
    // The list is reused until the structure version moves. Anything that changes the tree,
    // activity or an enabled flag must therefore call BumpStructure, or the passes would miss it.
    if (activeVersion_ != structureVersion_) {
        active_.clear();
        ForEachObject(
            [&](SceneObject& o) {
                if (!o.activeInHierarchy()) return true;
                for (auto& c : o.components())
                    if (c->enabled()) active_.push_back(c.get());
                return true;
            },
            false);
        activeVersion_ = structureVersion_;
    }
    return active_;
}

const std::vector<Component*>& Scene::Callees(std::vector<Component*>& list, bool Component::*needsNoCall) {
    list.clear();
    for (Component* c : ActiveComponents())
        if (!(c->*needsNoCall)) list.push_back(c);
    return list;
}

void Scene::RunStartsAndUpdates() {
    // Copies: callbacks may change the structure. Nothing in them is freed
    // before the end of the frame, so the pointers stay valid; each is re-checked.
    const std::vector<Component*>& active = ActiveComponents();
    // Rebuilt when either the structure version or noCallsDeclared_ has moved, since the structure
    // version alone does not cover the needsNoUpdate_ flags.
    if (updatingVersion_ != activeVersion_ || updatingDeclared_ != Component::noCallsDeclared_) {
        Callees(updating_, &Component::needsNoUpdate_);
        updatingVersion_ = activeVersion_;
        updatingDeclared_ = Component::noCallsDeclared_;
    }
    // Taken before the Starts run: what was already in the scene gets Start and Update in the same
    // frame, while what a Start creates gets its first Update in the next.
    const std::vector<Component*> update = updating_;
    // Components wait for Start only after the structure changed (one added, enabled or activated).
    if (startedVersion_ != activeVersion_) {
        // Remembered from before the Starts. If one of them changes the structure, the recorded
        // version falls behind and the next frame looks again.
        const unsigned version = activeVersion_;
        const std::vector<Component*> list = active;
        for (Component* c : list) {
            if (!c->started_ && c->isActiveAndEnabled()) {
                c->started_ = true;
                c->Start();
            }
        }
        startedVersion_ = version;
    }
    // Components that have not had their Start are passed over, even if a callback has just
    // enabled them.
    for (Component* c : update)
        if (c->started_ && c->isActiveAndEnabled()) c->Update();
}

void Scene::RunPendingStarts() {
    // A Start may activate or make more objects; their Starts follow in the
    // next pass. The cap only guards against a Start that makes itself anew.
    // A component waits for Start only after the structure changed (one added,
    // enabled or activated): an unchanged structure that had none waiting has none.
    constexpr int kMaxPasses = 16;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (pendingStartsVersion_ == structureVersion_) return;
        const std::vector<Component*> list = ActiveComponents();
        const unsigned version = activeVersion_;
        bool any = false;
        for (Component* c : list) {
            // What goes at the end of this frame is never started, as before.
            if (c->started_ || !c->isActiveAndEnabled() || IsPendingDestroy(&c->gameObject())) continue;
            c->started_ = true;
            c->Start();
            any = true;
        }
        // Only a pass that started nothing settles the version; after any Start another pass looks
        // for what it may have made.
        if (!any) {
            pendingStartsVersion_ = version;
            return;
        }
    }
    Log::Warning("Starts kept making new objects to start; the rest start next frame");
}

void Scene::RunLateUpdates() {
    // Called for its effect: it brings activeVersion_ up to date before the comparison below.
    ActiveComponents();
    if (lateUpdatingVersion_ != activeVersion_ || lateUpdatingDeclared_ != Component::noCallsDeclared_) {
        Callees(lateUpdating_, &Component::needsNoLateUpdate_);
        lateUpdatingVersion_ = activeVersion_;
        lateUpdatingDeclared_ = Component::noCallsDeclared_;
    }
    const std::vector<Component*> list = lateUpdating_;
    for (Component* c : list)
        if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
}

void Scene::BroadcastPause(bool paused) {
    // A copy, because a callback that changes the structure can cause the cached list to be
    // rebuilt during the loop.
    const std::vector<Component*> list = ActiveComponents();
    for (Component* c : list)
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::BroadcastQuit() {
    const std::vector<Component*> list = ActiveComponents();
    for (Component* c : list)
        if (c->isActiveAndEnabled()) c->OnApplicationQuit();
}

void Scene::Clear() {
    // An OnDestroy that calls Clear again returns here instead of starting a second teardown.
    if (clearing_) return;
    clearing_ = true;
    // This second set of shares keeps the root objects alive after roots_ is emptied, until the
    // routines are gone too.
    auto roots = roots_;
    for (auto& r : roots) Teardown(*r);
    roots_.clear();
    // Emptied after the teardown, so that requests queued by its callbacks are dropped as well.
    pendingObjects_.clear();
    pendingComponents_.clear();
    routines_.Clear();
    roots.clear();
    detached_.clear();
    graveyard_.clear();
    active_.clear();
    updating_.clear();
    lateUpdating_.clear();
    // Makes the passes rebuild their lists rather than trust versions recorded before the
    // clearing.
    BumpStructure();
    clearing_ = false;
}

}  // namespace engine
