/*
 * Turns C++ types into tables of named fields and methods, so that JSON can fill an object, be
 * written from one or call its methods through a plain void*. TypeRegistry::Of builds one table
 * per type by passing a TypeInfo to the type's Describe, which wraps each member pointer in a
 * type-erased function. Those functions hand the value to the FieldCodec of its type, and the list
 * and record codecs call further codecs, so a read walks the JSON and the object together. A
 * LoadContext goes along with the read and gathers the path, the first error and the postponed
 * references. Those references stay empty until the postponed fixups run, so a template load has
 * two steps: read, then RunFixups.
 */
#pragma once
// A small reflection table, registered once per type:
//
//   static void Describe(engine::TypeInfo<OnTap>& t) {
//       t.Field("swipe", &OnTap::swipe).Method("CallWin", &OnTap::CallWin);
//   }
//   ENGINE_COMPONENT(OnTap)      // in the .cpp: templates can name it
//
// The same table loads template fields, answers the automation driver and
// reads and writes plain JSON records (fields in declaration order).
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Where a value being read sits (file and JSON path), the first error, and the
// references to resolve once the whole template exists.
class LoadContext {
public:
    explicit LoadContext(std::string file = {}) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    std::string PathString() const;
    // Records the first error, with file and JSON path, and returns false.
    bool Fail(const std::string& reason);
    bool Failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Adds one path part for as long as it lives. Call Fail while the Scope is still open, or the
    // error loses that part. Scopes must end in the reverse order of their creation, since the
    // destructor drops whatever part is last; plain local variables do this on their own. Reading
    // item 2 of a field "prizes" has the parts "prizes", "2".
    struct Scope {
        Scope(LoadContext& c, std::string part) : ctx(c) { ctx.path_.push_back(std::move(part)); }
        Scope(LoadContext& c, std::size_t index) : Scope(c, std::to_string(index)) {}
        ~Scope() { ctx.path_.pop_back(); }
        LoadContext& ctx;
    };

    // The template root that references are relative to (null for plain records).
    SceneObject* root = nullptr;
    // A reference is resolved after the tree is built. The fixup runs with the
    // JSON path it was deferred at, so its errors point at the right place.
    void Defer(std::function<bool(LoadContext&)> fixup);
    // Call this while the objects that were read are still at the same addresses: the fixups for
    // references write through raw pointers into them.
    bool RunFixups();

private:
    std::string file_;
    std::vector<std::string> path_;
    // Empty means no failure, which is all that Failed() tests.
    std::string error_;
    // Carries its own path and root, because the Scopes that built the path have ended by the time
    // `run` is called.
    struct Fixup {
        std::vector<std::string> path;
        SceneObject* root;
        std::function<bool(LoadContext&)> run;
    };
    std::vector<Fixup> fixups_;
};

// Names of an enum's members: specialise with `static constexpr` pairs.
//   template <> struct engine::EnumNames<LevelState> {
//       static constexpr std::pair<LevelState, const char*> values[] = {{LevelState::Null, "Null"}, ...};
//   };
template <typename E>
struct EnumNames;

// Gives null for a value without an entry, so callers must test the result. If two entries share a
// value, the first one supplies the name.
template <typename E>
const char* EnumName(E value) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (v == value) return n;
    return nullptr;
}
// The match is exact, including case. `out` is left alone when no name matches.
template <typename E>
bool ParseEnum(std::string_view name, E& out) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

// Only declared here, so describing a field whose type has no codec fails to compile. The second
// parameter is the slot where the enum and record versions below put their enable_if condition.
template <typename T, typename = void>
struct FieldCodec;  // Read(const Json&, T&, LoadContext&) -> bool; Write(const T&) -> Json

// The void* must point to the very type whose descriptor holds this entry, since the functions
// cast it back without a check. For a component, take the pointer from fromComponent; a Component*
// passed as void* may have a different address.
struct FieldInfo {
    std::string name;
    std::function<bool(void*, const Json&, LoadContext&)> read;
    std::function<Json(const void*)> write;
};

// `call` expects the same exact object pointer as FieldInfo does. When takesArg is false, the JSON
// argument is ignored.
struct MethodInfo {
    std::string name;
    bool takesArg = false;
    std::function<bool(const Json&, LoadContext&)> check;  // validates an event list's argument
    std::function<void(void*, const Json&)> call;
};

struct TypeDescriptor {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Left empty for a component that is abstract or has no default constructor, so test it before
    // calling.
    std::function<std::shared_ptr<Component>()> create;  // components only
    std::function<void*(Component*)> fromComponent;      // the component as this type, or null

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
};

// A builder that lives only while Of() fills the descriptor. Describe must not keep it, because it
// refers to a local that is returned afterwards.
template <typename T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDescriptor& d) : d_(d) {}

    // C can be a base of T: naming an inherited member as &T::x yields a pointer to a member of
    // the base that declares it. Casting to T* first lets the language find the base part, so only
    // the void* has to be exact.
    template <typename C, typename M>
    TypeInfo& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "a field of another type");
        d_.fields.push_back(FieldInfo{
            name,
            [member](void* obj, const Json& j, LoadContext& ctx) {
                return FieldCodec<M>::Read(j, static_cast<T*>(obj)->*member, ctx);
            },
            [member](const void* obj) { return FieldCodec<M>::Write(static_cast<const T*>(obj)->*member); }});
        return *this;
    }

    template <typename C>
    TypeInfo& Method(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>, "a method of another type");
        d_.methods.push_back(MethodInfo{name, false, [](const Json&, LoadContext&) { return true; },
                                        [fn](void* obj, const Json&) { (static_cast<T*>(obj)->*fn)(); }});
        return *this;
    }

    // Arg is the parameter type without const and reference, so a method taking `const
    // std::string&` is read into a std::string of its own. The type needs a default constructor
    // and a codec.
    template <typename C, typename A>
    TypeInfo& Method(const char* name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>, "a method of another type");
        using Arg = std::remove_cvref_t<A>;
        d_.methods.push_back(MethodInfo{name, true,
                                        [](const Json& j, LoadContext& ctx) {
                                            // Reads into a throwaway value just to learn whether
                                            // the JSON fits; a mismatch is recorded in the
                                            // caller's context.
                                            Arg tmp{};
                                            return FieldCodec<Arg>::Read(j, tmp, ctx);
                                        },
                                        [fn](void* obj, const Json& j) {
                                            // The argument is read from JSON again on each call.
                                            // Neither the result nor the error is looked at, so a
                                            // bad argument has to be caught earlier by `check`.
                                            // This context has no root, so a Ref argument can only
                                            // be read as null.
                                            Arg value{};
                                            LoadContext quiet;
                                            FieldCodec<Arg>::Read(j, value, quiet);
                                            (static_cast<T*>(obj)->*fn)(value);
                                        }});
        return *this;
    }

    // Takes over the fields and methods of a described base class.
    template <typename Base>
    TypeInfo& Inherit();

private:
    TypeDescriptor& d_;
};

class TypeRegistry {
public:
    // The descriptor of T, built on first use from T::Describe (if it has one).
    template <typename T>
    static const TypeDescriptor& Of();

    template <typename T>
    static bool RegisterComponent(std::string name);

    static const TypeDescriptor* FindComponent(std::string_view name);
    static const TypeDescriptor* FindFor(const Component& c);
    static std::vector<std::string> ComponentNames();

private:
    static void Add(const TypeDescriptor* d, std::type_index type);
};

namespace detail {
// Holds when T::Describe accepts a TypeInfo<T>&. A Describe inherited from a base that takes
// TypeInfo<Base>& does not count, so a derived type needs its own. A private Describe also counts
// as absent, and the type then gets an empty table without a compile error.
template <typename T>
concept Described = requires(TypeInfo<T>& t) { T::Describe(t); };
std::string ShortTypeName(std::string_view qualified);
}  // namespace detail

template <typename T>
const TypeDescriptor& TypeRegistry::Of() {
    // Built once, at the first call, and then kept at one address. Describe must not ask for
    // Of<T>() of the same type, as that would enter this initialisation again. A record holding a
    // list of itself is fine: the codecs look up the descriptor when they run, not when the field
    // is added.
    static const TypeDescriptor descriptor = [] {
        TypeDescriptor d;
        if constexpr (std::is_base_of_v<Component, T>) {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                d.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
            // The cast to T* before the change to void* gives the exact address that the field and
            // method functions expect.
            d.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        }
        TypeInfo<T> info(d);
        if constexpr (detail::Described<T>) T::Describe(info);
        return d;
    }();
    return descriptor;
}

// Copies the base's entries at the point where Describe calls it, so calling it first puts the
// base's fields ahead of the type's own in written JSON.
template <typename T>
template <typename Base>
TypeInfo<T>& TypeInfo<T>::Inherit() {
    static_assert(std::is_base_of_v<Base, T>, "not a base");
    const TypeDescriptor& b = TypeRegistry::Of<Base>();
    for (const FieldInfo& f : b.fields) {
        auto read = f.read;
        auto write = f.write;
        // The wrapped function expects a Base*, while the caller passes a T*. With several bases
        // the two addresses can differ, so the pointer goes through T* to Base* before the call.
        d_.fields.push_back(FieldInfo{
            f.name,
            [read](void* obj, const Json& j, LoadContext& ctx) {
                return read(static_cast<Base*>(static_cast<T*>(obj)), j, ctx);
            },
            [write](const void* obj) { return write(static_cast<const Base*>(static_cast<const T*>(obj))); }});
    }
    for (const MethodInfo& m : b.methods) {
        auto call = m.call;
        // `check` looks only at the argument and never at an object, so it is reused without a
        // wrapper.
        d_.methods.push_back(MethodInfo{m.name, m.takesArg, m.check, [call](void* obj, const Json& j) {
                                            call(static_cast<Base*>(static_cast<T*>(obj)), j);
                                        }});
    }
    return *this;
}

// The result is always true; it serves as the initialiser of the static bool in ENGINE_COMPONENT,
// which makes the registration run during static initialisation.
template <typename T>
bool TypeRegistry::RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered by name");
    auto& d = const_cast<TypeDescriptor&>(Of<T>());
    d.name = std::move(name);
    Add(&d, std::type_index(typeid(T)));
    return true;
}

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a component type under its short name (KORVANE::AdsManager → "AdsManager").
#define ENGINE_COMPONENT(T)                                                 \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) = \
        ::engine::TypeRegistry::RegisterComponent<T>(::engine::detail::ShortTypeName(#T))

// ------------------------------------------------------------ field codecs

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& v, LoadContext& c);
    static Json Write(bool v) { return v; }
};
template <>
struct FieldCodec<int> {
    static bool Read(const Json& j, int& v, LoadContext& c);
    static Json Write(int v) { return v; }
};
template <>
struct FieldCodec<long long> {
    static bool Read(const Json& j, long long& v, LoadContext& c);
    static Json Write(long long v) { return v; }
};
template <>
struct FieldCodec<float> {
    static bool Read(const Json& j, float& v, LoadContext& c);
    // The JSON library stores floating-point numbers as double, so a float shows its widened value
    // in text: 0.1f becomes 0.10000000149011612.
    static Json Write(float v) { return v; }
};
template <>
struct FieldCodec<double> {
    static bool Read(const Json& j, double& v, LoadContext& c);
    static Json Write(double v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& v, LoadContext& c);
    static Json Write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static bool Read(const Json& j, Vec2& v, LoadContext& c);
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(const Json& j, Vec3& v, LoadContext& c);
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
// A colour as [r, g, b, a] in 0..1, [r, g, b], or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& v, LoadContext& c);
    static Json Write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldCodec<Json> {
    static bool Read(const Json& j, Json& v, LoadContext&) {
        v = j;
        return true;
    }
    static Json Write(const Json& v) { return v; }
};

// Without an EnumNames specialisation the `requires` tests are false, and the enum is read and
// written as a number only.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const Json& j, E& v, LoadContext& c) {
        if constexpr (requires { EnumNames<E>::values; }) {
            if (j.is_string()) {
                if (ParseEnum(j.get<std::string>(), v)) return true;
                return c.Fail("'" + j.get<std::string>() + "' is not a member of the enum");
            }
        }
        // Takes whole numbers only: 2 is accepted, 2.0 is not. The number is not looked up among
        // the names, so a value without a name can be read, and Write gives it back as a number.
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<long long>());
            return true;
        }
        return c.Fail("expected an enum member name");
    }
    static Json Write(E v) {
        if constexpr (requires { EnumNames<E>::values; }) {
            if (const char* n = EnumName(v)) return n;
        }
        return static_cast<long long>(v);
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, LoadContext& c) {
        if (!j.is_array()) return c.Fail("expected a list");
        // Clearing first makes resize create fresh elements. Without it, old records would stay in
        // place, and fields missing from the new JSON would keep their former values.
        v.clear();
        v.resize(j.size());  // sized first: deferred references point into it
        for (std::size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(c, i);
            if (!FieldCodec<T>::Read(j[i], v[i], c)) return false;
        }
        return true;
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::Write(e));
        return out;
    }
};

// Plain records with a Describe table: a JSON object of their fields.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && detail::Described<T> && !std::is_base_of_v<Component, T>>> {
    // Fields missing from the JSON keep the value `v` already had, which is how defaults survive.
    // Reading stops at the first error, with earlier fields already changed.
    static bool Read(const Json& j, T& v, LoadContext& c) {
        if (!j.is_object()) return c.Fail("expected an object");
        const TypeDescriptor& d = TypeRegistry::Of<T>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = d.FindField(it.key());
            // Opened before the unknown-field test so that the error path includes the offending
            // key.
            LoadContext::Scope s(c, it.key());
            if (!f) return c.Fail("unknown field '" + it.key() + "'");
            if (!f->read(&v, it.value(), c)) return false;
        }
        return true;
    }
    static Json Write(const T& v) {
        Json out = Json::object();
        for (const FieldInfo& f : TypeRegistry::Of<T>().fields) out[f.name] = f.write(&v);
        return out;
    }
};

namespace detail {
// Reads {"ref": "path"} (or null / "" for none); the path is resolved later.
bool ReadRefPath(const Json& j, std::string& path, bool& isNull, LoadContext& c);
SceneObject* ResolveRefObject(LoadContext& c, const std::string& path);
Json WriteObjectPath(const SceneObject* o);
std::shared_ptr<SceneObject> SharedOf(SceneObject* o);
std::shared_ptr<Component> SharedOf(Component* c);
}  // namespace detail

template <typename T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& v, LoadContext& c) {
        std::string path;
        bool isNull = false;
        if (!detail::ReadRefPath(j, path, isNull, c)) return false;
        // The reference is null from here until its fixup runs, so nothing may follow it during
        // the read.
        v.reset();
        if (isNull) return true;
        if (!c.root) return c.Fail("a reference outside a template");
        // The fixup writes to this address later, so the object holding the reference must not
        // move or be destroyed before then.
        Ref<T>* target = &v;
        c.Defer([target, path](LoadContext& ctx) {
            SceneObject* o = detail::ResolveRefObject(ctx, path);
            if (!o) return false;
            if constexpr (std::is_same_v<T, SceneObject>) {
                *target = Ref<T>(detail::SharedOf(o));
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = o->transform().ref();
            } else {
                T* comp = o->GetComponent<T>();
                if (!comp) return ctx.Fail("'" + path + "' has no component of the referenced type");
                *target = Ref<T>(std::static_pointer_cast<T>(detail::SharedOf(static_cast<Component*>(comp))));
            }
            return true;
        });
        return true;
    }
    static Json Write(const Ref<T>& v) {
        T* p = v.get();
        if (!p) return nullptr;
        // Only the object's path is written, not the component type. The reader finds the
        // component again through T, so two components of the same type on one object cannot be
        // told apart.
        if constexpr (std::is_same_v<T, SceneObject>)
            return detail::WriteObjectPath(p);
        else
            return detail::WriteObjectPath(&p->gameObject());
    }
};

// ------------------------------------------------------------ JSON records

// A record as JSON text, fields in declaration order ({"list":[...]}).
template <typename T>
std::string ToJsonText(const T& record) {
    // Writes compact text on one line. Invalid UTF-8 in a string is written as the replacement
    // character; the library's default would throw.
    return FieldCodec<T>::Write(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}
// Reads a record from JSON text; on failure, `error` says why and `record` is unspecified.
template <typename T>
bool FromJsonText(const std::string& text, T& record, std::string* error = nullptr) {
    // Depth is checked on the raw text before a tree is built, because the codecs call one another
    // for each nested level.
    if (!JsonNestedWithin(text, kMaxDataDepth)) {
        if (error) *error = NestedTooDeep(kMaxDataDepth);
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    // The context has no root, so a non-null Ref fails to read, and the Ref codec queues no fixup
    // that would need running.
    LoadContext ctx;
    if (!FieldCodec<T>::Read(j, record, ctx)) {
        if (error) *error = ctx.error();
        return false;
    }
    return true;
}

}  // namespace engine
