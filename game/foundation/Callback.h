#pragma once
// Callbacks without a result: Callback<> takes nothing, Callback<T> one
// argument, Callback<T, U> two. Two callbacks compare equal when they call the
// same member function on the same object, the same free function, or are
// copies of one callback made from a lambda — which is what subscribing and
// unsubscribing a handler needs.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

template <typename... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}  // NOLINT: an empty callback

    // A lambda or any callable: identified by this callback and its copies.
    template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                      !std::is_same_v<std::decay_t<F>, Callback> &&
                                                      !std::is_pointer_v<std::decay_t<F>>>>
    Callback(F f)  // NOLINT: implicit, as delegates are
        : fn_(std::move(f)), identity_(NextIdentity()) {}

    // A free function: identified by its address.
    Callback(void (*f)(Args...))  // NOLINT
        : fn_(f), identity_(reinterpret_cast<std::uintptr_t>(f)), kind_(Kind::Function) {}

    // A member function on an object: identified by both.
    template <typename T>
    Callback(T* object, void (T::*method)(Args...))
        : fn_([object, method](Args... a) { (object->*method)(std::forward<Args>(a)...); }),
          identity_(reinterpret_cast<std::uintptr_t>(object)),
          kind_(Kind::Member) {
        static_assert(sizeof(method) <= sizeof(memberBytes_));
        std::memcpy(memberBytes_, &method, sizeof(method));
    }

    void operator()(Args... args) const {
        if (fn_) fn_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const Callback& o) const {
        return kind_ == o.kind_ && identity_ == o.identity_ &&
               std::memcmp(memberBytes_, o.memberBytes_, sizeof(memberBytes_)) == 0 && fn_ && o.fn_;
    }

private:
    enum class Kind { Callable, Function, Member };
    static std::uintptr_t NextIdentity() {
        static std::uintptr_t next = 1;
        return next++;
    }
    std::function<void(Args...)> fn_;
    std::uintptr_t identity_ = 0;
    Kind kind_ = Kind::Callable;
    unsigned char memberBytes_[2 * sizeof(void*)] = {};
};
