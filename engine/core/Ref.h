#pragma once
// Weak handles to scene objects and components. A handle to something that has
// been destroyed (or a component removed at once) reads as missing; nothing in
// the engine or the game keeps a raw pointer across frames.
#include <memory>
#include <type_traits>

namespace engine {

// Common base of scene objects and components: the flag a handle checks.
class Object {
public:
    virtual ~Object() = default;
    bool IsAlive() const { return alive_; }

protected:
    friend class Scene;
    friend class SceneObject;
    bool alive_ = true;
};

class Transform;
namespace detail {
bool TransformAlive(const Transform* t);
}

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    explicit Ref(const std::shared_ptr<T>& p) : p_(p) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : p_(other.weak()) {}  // NOLINT: upcast

    T* get() const {
        auto s = p_.lock();
        if (!s) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            if (!s->IsAlive()) return nullptr;
        } else if constexpr (std::is_same_v<T, Transform>) {
            if (!detail::TransformAlive(s.get())) return nullptr;
        }
        // The scene keeps the object alive until the end of the frame at the earliest.
        return s.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { p_.reset(); }
    const std::weak_ptr<T>& weak() const { return p_; }

private:
    std::weak_ptr<T> p_;
};

}  // namespace engine
