/*
 * Holds the parts that loading by type rests on: the error and fixup handling of LoadContext, the
 * registry of component types, and the codecs that turn JSON values into fields. Codecs return
 * false through Fail, which records where the trouble is, so callers only pass the false on.
 * References are read as paths first and resolved against the template's root in a separate step,
 * since the object they name may not exist yet.
 */
#include "engine/core/TypeInfo.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>

#include "engine/core/SceneObject.h"

namespace engine {

// The path parts "children", "0", "position" give "/children/0/position"; no parts give "/", the
// root.
std::string LoadContext::PathString() const {
    std::string p;
    for (const auto& part : path_) p += "/" + part;
    return p.empty() ? "/" : p;
}

// Keeps only the first error, which is nearest the cause; later calls while the failure travels up
// change nothing. Returns false so that a reader can fail in one statement.
bool LoadContext::Fail(const std::string& reason) {
    if (error_.empty()) error_ = (file_.empty() ? std::string("<json>") : file_) + ": " + PathString() + ": " + reason;
    return false;
}

// Path and root are saved with the fixup, because both will have moved on by the time it runs and
// its errors should name the place that asked for it.
void LoadContext::Defer(std::function<bool(LoadContext&)> fixup) {
    fixups_.push_back(Fixup{path_, root, std::move(fixup)});
}

bool LoadContext::RunFixups() {
    // The list is moved out first, so a fixup that calls Defer cannot upset the loop over it.
    auto fixups = std::move(fixups_);
    fixups_.clear();
    const auto savedPath = path_;
    SceneObject* savedRoot = root;
    bool ok = true;
    for (auto& f : fixups) {
        path_ = f.path;
        root = f.root;
        if (!f.run(*this)) {
            ok = false;
            break;
        }
    }
    // Restored after a failure as well, so the caller finds the context as it left it.
    path_ = savedPath;
    root = savedRoot;
    return ok;
}

const FieldInfo* TypeDescriptor::FindField(std::string_view n) const {
    // Later entries win, so a subclass can re-register a field it inherits.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

const MethodInfo* TypeDescriptor::FindMethod(std::string_view n) const {
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, const TypeDescriptor*, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeDescriptor*> byType;
};
// Created on first use, so types can register during static initialization in any order.
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

// Stores the pointer, not a copy, so the descriptor must outlive every lookup. A second type of
// the same name replaces the first.
void TypeRegistry::Add(const TypeDescriptor* d, std::type_index type) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    r.byName[d->name] = d;
    r.byType[type] = d;
}

const TypeDescriptor* TypeRegistry::FindComponent(std::string_view name) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

// Looks up the object's exact dynamic type: a subclass that was not registered gives null, even if
// its base was.
const TypeDescriptor* TypeRegistry::FindFor(const Component& c) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(std::type_index(typeid(c)));
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::ComponentNames() {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (auto& [n, d] : r.byName) names.push_back(n);
    return names;
}

// "game::ui::Button" gives "Button"; a name without "::" comes back unchanged.
std::string detail::ShortTypeName(std::string_view qualified) {
    const auto pos = qualified.rfind("::");
    return std::string(pos == std::string_view::npos ? qualified : qualified.substr(pos + 2));
}

// ------------------------------------------------------------ codecs

bool FieldCodec<bool>::Read(const Json& j, bool& v, LoadContext& c) {
    if (!j.is_boolean()) return c.Fail("expected true or false");
    v = j.get<bool>();
    return true;
}

namespace {
// JSON keeps numbers above the signed 64-bit range as unsigned; read as signed they
// would wrap round to negative values.
bool FitsSigned(const Json& j) {
    return !j.is_number_unsigned() ||
           j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<long long>::max());
}
}  // namespace

bool FieldCodec<int>::Read(const Json& j, int& v, LoadContext& c) {
    if (!j.is_number_integer()) return c.Fail("expected a whole number");
    // Must come before the read as long long: 18446744073709551615 would turn into -1 and pass the
    // range check below. 3000000000 passes here and is refused there.
    if (!FitsSigned(j)) return c.Fail("number out of range");
    const long long x = j.get<long long>();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
        return c.Fail("number out of range");
    v = static_cast<int>(x);
    return true;
}

bool FieldCodec<long long>::Read(const Json& j, long long& v, LoadContext& c) {
    if (!j.is_number_integer()) return c.Fail("expected a whole number");
    if (!FitsSigned(j)) return c.Fail("number out of range");
    v = j.get<long long>();
    return true;
}

namespace {
// JSON text can hold numbers no float holds (1e39, or 1e400, which reads as infinite);
// a field never takes one, since every sum and product with it would be one too.
bool ReadFiniteFloat(const Json& j, float& v, LoadContext& c) {
    if (!j.is_number()) return c.Fail("expected a number");
    const double d = j.get<double>();
    // Compared as a double, before the cast, since converting a value outside float's range is
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return c.Fail("expected a finite number a float can hold");
    v = static_cast<float>(d);
    return true;
}
}  // namespace

bool FieldCodec<float>::Read(const Json& j, float& v, LoadContext& c) { return ReadFiniteFloat(j, v, c); }

bool FieldCodec<double>::Read(const Json& j, double& v, LoadContext& c) {
    if (!j.is_number()) return c.Fail("expected a number");
    v = j.get<double>();
    if (!std::isfinite(v)) return c.Fail("expected a finite number");
    return true;
}

bool FieldCodec<std::string>::Read(const Json& j, std::string& v, LoadContext& c) {
    if (!j.is_string()) return c.Fail("expected a text");
    v = j.get<std::string>();
    return true;
}

namespace {
// `out` must have room for `max` values; places beyond the list's length keep the caller's
// defaults. An entry that is no number is reported at the list, one out of range at its own index.
bool ReadFloats(const Json& j, float* out, std::size_t min, std::size_t max, LoadContext& c) {
    if (!j.is_array() || j.size() < min || j.size() > max) return c.Fail("expected a list of " + std::to_string(min) + " to " + std::to_string(max) + " numbers");
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return c.Fail("expected a list of numbers");
        LoadContext::Scope s(c, i);
        if (!ReadFiniteFloat(j[i], out[i], c)) return false;
    }
    return true;
}
}  // namespace

bool FieldCodec<Vec2>::Read(const Json& j, Vec2& v, LoadContext& c) {
    float f[2] = {0, 0};
    if (!ReadFloats(j, f, 2, 2, c)) return false;
    v = {f[0], f[1]};
    return true;
}

bool FieldCodec<Vec3>::Read(const Json& j, Vec3& v, LoadContext& c) {
    // Two numbers are enough: [5, 7] gives (5, 7, 0).
    float f[3] = {0, 0, 0};
    if (!ReadFloats(j, f, 2, 3, c)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is checked first, because sscanf would also accept shorter groups and ignore
        // trailing text. "#ff8000" gives 1, 0.502, 0 and alpha 1, as `a` starts at 255.
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) return c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    // List values are taken as they are, not divided by 255; three numbers leave alpha at 1.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, f, 3, 4, c)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// Null and an empty text both mean no reference and leave `path` untouched. An object with any key
// besides "ref" is refused.
bool detail::ReadRefPath(const Json& j, std::string& path, bool& isNull, LoadContext& c) {
    isNull = false;
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        isNull = true;
        return true;
    }
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        path = j["ref"].get<std::string>();
        return true;
    }
    return c.Fail("expected a reference {\"ref\": \"path\"} or null");
}

// Needs the finished tree, as it searches down from the root; null means that the error is already
// recorded.
SceneObject* detail::ResolveRefObject(LoadContext& c, const std::string& path) {
    if (!c.root) {
        c.Fail("reference '" + path + "' has no template root to start from");
        return nullptr;
    }
    SceneObject* o = c.root->FindChild(path);
    if (!o) c.Fail("no object at path '" + path + "' in the template");
    return o;
}

Json detail::WriteObjectPath(const SceneObject* o) {
    if (!o) return nullptr;
    return o->Path();
}

// Works only on objects already owned by a shared pointer, as those from BuildNode are; the
// argument must not be null.
std::shared_ptr<SceneObject> detail::SharedOf(SceneObject* o) { return o->shared_from_this(); }
std::shared_ptr<Component> detail::SharedOf(Component* c) { return c->shared_from_this(); }

}  // namespace engine
