/*
 * Turns JSON templates into trees of scene objects. LoadJson parses a file and keeps it in a cache
 * that threads share behind one mutex; a Builder then walks the JSON, makes an object for each
 * node and fills component fields through their type descriptors. A nested template is built by a
 * Builder and LoadContext of its own, so its references are resolved before the outer node
 * overrides anything on it. References within a tree wait as fixups until the whole tree stands. A
 * failure drops the unfinished tree and passes up an error that names the file and the place in
 * it.
 */
#include "engine/core/Template.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Counts the outermost template too: Build starts with a chain of one, so fifteen more can nest
// below it. The cycle check stops repeats; this bounds the recursion for long chains that never
// repeat.
constexpr int kMaxNesting = 16;

// One mutex guards both maps. It is not recursive, so code holding it must not call LoadJson,
// Build or TakePrebuilt, which lock it themselves.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> files;
    // Trees built ahead (Templates::Prebuild), each taken by the first build that nests its template.
    std::multimap<std::string, std::shared_ptr<SceneObject>, std::less<>> prebuilt;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

// Builds the objects of a single JSON tree. The chain stays fixed for the Builder's life; a nested
// template gets a copy with its path added, so siblings may nest the same template without looking
// like a cycle.
class Builder {
public:
    // `chain`: the templates being built around this one, outermost first.
    explicit Builder(std::vector<std::string> chain) : chain_(std::move(chain)) {}

    // Fixups run only once every object exists, so a reference may point to an object that comes
    // later in the file. If one fails, the whole tree is released.
    std::shared_ptr<SceneObject> BuildRoot(const Json& node, LoadContext& ctx) {
        auto root = BuildNode(node, ctx, true);
        if (root && !ctx.RunFixups()) return nullptr;
        return root;
    }

private:
    std::shared_ptr<SceneObject> BuildNode(const Json& node, LoadContext& ctx, bool isRoot) {
        if (!node.is_object()) {
            ctx.Fail("expected an object");
            return nullptr;
        }
        std::shared_ptr<SceneObject> obj;
        if (node.contains("template")) {
            LoadContext::Scope s(ctx, "template");
            if (!node["template"].is_string()) {
                ctx.Fail("expected a template path");
                return nullptr;
            }
            const std::string path = node["template"].get<std::string>();
            // The cycle is reported from the first repeated path on: with the chain A, B, C and a
            // node nesting B, the message reads "B -> C -> B".
            if (std::find(chain_.begin(), chain_.end(), path) != chain_.end()) {
                std::string cycle;
                for (auto it = std::find(chain_.begin(), chain_.end(), path); it != chain_.end(); ++it)
                    cycle += *it + " -> ";
                ctx.Fail("nested templates form a cycle: " + cycle + path);
                return nullptr;
            }
            if (chain_.size() + 1 > kMaxNesting) {
                ctx.Fail("templates nested too deep (more than " + std::to_string(kMaxNesting) + ")");
                return nullptr;
            }
            std::string error;
            std::vector<std::string> chain = chain_;
            chain.push_back(path);
            // The nested build has its own error text with its own file and JSON path; it is put
            // inside this context's error below, so a message shows each level down to the real
            // cause.
            obj = BuildTemplate(path, std::move(chain), &error);
            if (!obj) {
                ctx.Fail("nested template '" + path + "': " + error);
                return nullptr;
            }
        } else {
            obj = std::make_shared<SceneObject>("Object");
        }
        // Must be set before Apply, because Defer stores the current root with each fixup and
        // references are looked up from there.
        if (isRoot && !ctx.root) ctx.root = obj.get();
        // The node's keys are applied on top of what the template built: a name or position
        // replaces the template's, while children are added to those it already has.
        if (!Apply(*obj, node, ctx, node.contains("template"))) return nullptr;
        return obj;
    }

    bool Apply(SceneObject& obj, const Json& node, LoadContext& ctx, bool overridesTemplate) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            LoadContext::Scope s(ctx, key);
            if (key == "template") continue;
            if (key == "name") {
                if (!v.is_string()) return ctx.Fail("expected a text");
                obj.setName(v.get<std::string>());
            } else if (key == "tag") {
                if (!v.is_string()) return ctx.Fail("expected a text");
                obj.setTag(v.get<std::string>());
            } else if (key == "id") {
                if (!v.is_string()) return ctx.Fail("expected a text");
                obj.setId(v.get<std::string>());
            } else if (key == "active") {
                if (!v.is_boolean()) return ctx.Fail("expected true or false");
                obj.SetActive(v.get<bool>());
            } else if (key == "position") {
                Vec3 p;
                if (!FieldCodec<Vec3>::Read(v, p, ctx)) return false;
                if (!WithinPlacement(p, ctx)) return false;
                obj.transform().setLocalPosition(p);
            } else if (key == "rotation") {
                Vec3 r;
                if (v.is_number()) {
                    // A single number turns the object about z, the usual case in 2D: 90 gives (0,
                    // 0, 90).
                    if (!FieldCodec<float>::Read(v, r.z, ctx)) return false;
                } else if (!FieldCodec<Vec3>::Read(v, r, ctx)) {
                    return false;
                }
                obj.transform().setLocalEulerAngles(r);
            } else if (key == "scale") {
                Vec3 sc{1, 1, 1};
                if (v.is_number()) {
                    float f = 1;
                    if (!FieldCodec<float>::Read(v, f, ctx)) return false;
                    sc = {f, f, f};
                } else if (v.is_array() && v.size() == 2) {
                    // Two numbers need their own case: the Vec3 codec would accept [2, 3] but
                    // leave z at 0 and flatten the object, where here it becomes (2, 3, 1).
                    Vec2 s2;
                    if (!FieldCodec<Vec2>::Read(v, s2, ctx)) return false;
                    sc = {s2.x, s2.y, 1};
                } else if (!FieldCodec<Vec3>::Read(v, sc, ctx)) {
                    return false;
                }
                if (!WithinPlacement(sc, ctx)) return false;
                obj.transform().setLocalScale(sc);
            } else if (key == "components") {
                if (!v.is_array()) return ctx.Fail("expected a list of components");
                for (std::size_t i = 0; i < v.size(); ++i) {
                    LoadContext::Scope ci(ctx, i);
                    if (!ApplyComponent(obj, v[i], ctx, overridesTemplate)) return false;
                }
            } else if (key == "children") {
                if (!v.is_array()) return ctx.Fail("expected a list of objects");
                for (std::size_t i = 0; i < v.size(); ++i) {
                    LoadContext::Scope ci(ctx, i);
                    auto child = BuildNode(v[i], ctx, false);
                    if (!child) return false;
                    obj.AddChild(std::move(child));
                }
            } else {
                return ctx.Fail("unknown key '" + key + "'");
            }
        }
        return true;
    }

    // No scene is a million units wide, and no object is a million times its size:
    // such a number is a slip, and a world position that far loses all precision.
    static bool WithinPlacement(const Vec3& v, LoadContext& ctx) {
        constexpr float kLimit = 1e6f;
        // The limit itself passes, and 1000001 fails. Position and scale are checked, rotation is
        // not.
        for (float f : {v.x, v.y, v.z})
            if (std::fabs(f) > kLimit) return ctx.Fail("expected numbers within -1e6 to 1e6");
        return true;
    }

    // A component entry adds a component; on a nested template's root an entry
    // whose type the root already has sets fields on that one instead.
    bool ApplyComponent(SceneObject& obj, const Json& entry, LoadContext& ctx, bool mergeIntoExisting) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            return ctx.Fail("a component needs \"type\"");
        const std::string type = entry["type"].get<std::string>();
        const TypeDescriptor* d = TypeRegistry::FindComponent(type);
        if (!d) {
            LoadContext::Scope s(ctx, "type");
            return ctx.Fail("unknown component type '" + type + "'");
        }
        Component* target = nullptr;
        // Descriptors are compared by address, so only a component of exactly this type matches,
        // and the first one wins. Without a nested template each entry adds a component, so an
        // object can hold two of one type; with one, two entries of the same type both end up on
        // the same component.
        if (mergeIntoExisting)
            for (const auto& c : obj.components())
                if (c->descriptor() == d) {
                    target = c.get();
                    break;
                }
        if (!target) {
            // A type may be registered without a create function. It can still be merged into when
            // a nested template's root has it, but never added from here.
            if (!d->create) return ctx.Fail("component type '" + type + "' cannot be created from a template");
            target = obj.AddComponent(d->create(), d);
        }
        // The field readers work on an untyped pointer to the concrete class, which may differ
        // from the Component pointer, so the descriptor does the conversion.
        void* self = d->fromComponent(target);
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            LoadContext::Scope s(ctx, key);
            // Handled before the field lookup, so "enabled", like "type", is reserved: a
            // component's own field of that name could not be set from a template.
            if (key == "enabled") {
                if (!it.value().is_boolean()) return ctx.Fail("expected true or false");
                target->setEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* f = d->FindField(key);
            if (!f) return ctx.Fail("unknown field '" + key + "' of " + type);
            // Values go straight into the component, so a failure leaves the earlier fields set.
            // That does no harm, as BuildNode then returns null and the tree is dropped.
            if (!f->read(self, it.value(), ctx)) return false;
        }
        return true;
    }

    // Takes the tree out of the cache as well as returning it: an object has one place in one
    // hierarchy, so the same tree must not be handed out twice. Null when none is waiting for this
    // path.
    static std::shared_ptr<SceneObject> TakePrebuilt(const std::string& path) {
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        auto it = cache.prebuilt.find(path);
        if (it == cache.prebuilt.end()) return nullptr;
        auto tree = std::move(it->second);
        cache.prebuilt.erase(it);
        return tree;
    }

    static std::shared_ptr<SceneObject> BuildTemplate(const std::string& path, std::vector<std::string> chain,
                                                      std::string* error) {
        // A chain of one skips the prebuilt trees, so Build(path) always makes a new tree. A
        // prebuilt tree had its references resolved when it was built and needs no further work
        // here.
        if (chain.size() > 1)
            if (auto tree = TakePrebuilt(path)) return tree;
        std::string loadError;
        auto json = Templates::LoadJson(path, &loadError);
        if (!json) {
            if (error) *error = loadError;
            return nullptr;
        }
        LoadContext ctx(path + ".json");
        Builder b(std::move(chain));
        auto root = b.BuildRoot(*json, ctx);
        if (!root && error) *error = ctx.error();
        return root;
    }

    std::vector<std::string> chain_;
    friend class engine::Templates;
};

}  // namespace

// The lock is released while the file is read and parsed, so a slow load does not hold up other
// threads. Two threads may then parse the same file; both results are valid, and the later one
// stays in the cache. Failures are not cached, so the next call tries again.
std::shared_ptr<const Json> Templates::LoadJson(const std::string& path, std::string* error) {
    Cache& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        // A hit does not look at the disk, so an edited file is seen only after ClearCache.
        if (auto it = cache.files.find(path); it != cache.files.end()) return it->second;
    }
    auto file = Resources::Resolve(path, {".json"});
    if (!file) {
        if (error) *error = path + ": no such template";
        return nullptr;
    }
    auto text = Resources::ReadText(*file);
    if (!text) {
        if (error) *error = path + ".json: cannot be read";
        return nullptr;
    }
    // Depth is checked on the raw text, before a tree exists, because BuildNode, Pruned and
    // CollectNested all recurse through the parsed JSON.
    if (!JsonNestedWithin(*text, kMaxTemplateDepth, true)) {
        if (error) *error = path + ".json: /: " + NestedTooDeep(kMaxTemplateDepth);
        return nullptr;
    }
    std::shared_ptr<const Json> parsed;
    try {
        // The last two arguments make the parser throw on errors, which the catch below needs, and
        // skip comments.
        parsed = std::make_shared<const Json>(Json::parse(*text, nullptr, true, true));
    } catch (const Json::exception& e) {
        // Also a number beyond a double (1e400), which the parser throws as out of range.
        if (error) *error = path + ".json: /: malformed JSON: " + e.what();
        return nullptr;
    }
    std::lock_guard lock(cache.mutex);
    cache.files[path] = parsed;
    return parsed;
}

// The chain starts with the path itself, so a template that nests itself, directly or through
// others, is caught.
std::shared_ptr<SceneObject> Templates::Build(const std::string& path, std::string* error) {
    return Builder::BuildTemplate(path, {path}, error);
}

// The chain starts empty because this JSON has no template path; `file` serves error messages only
// and plays no part in the cycle check.
std::shared_ptr<SceneObject> Templates::BuildFromJson(const Json& root, const std::string& file, std::string* error) {
    LoadContext ctx(file);
    Builder b({});
    auto obj = b.BuildRoot(root, ctx);
    if (!obj && error) *error = ctx.error();
    return obj;
}

SceneObject* Templates::Instantiate(Scene& scene, const std::string& path, SceneObject* parent) {
    std::string error;
    auto root = Build(path, &error);
    if (!root) {
        Log::Error("Template failed to load: " + error);
        return nullptr;
    }
    return scene.Attach(std::move(root), parent);
}

// Callers that still hold parsed JSON keep it alive through their shared pointer; only the cache
// lets go of it.
void Templates::ClearCache() {
    std::lock_guard lock(TheCache().mutex);
    TheCache().files.clear();
    TheCache().prebuilt.clear();
}

namespace {

// Reads a template file only as far as its root's "name" (its first key, as a rule), so that
// picking a part of a big template does not parse every template it nests.
class RootNameReader : public nlohmann::json_sax<Json> {
public:
    std::optional<std::string> name;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    // Only a string directly in the root object, right after the key "name", counts; the names of
    // children lie deeper and are passed over.
    bool string(string_t& s) override {
        if (depth_ == 1 && nameNext_) {
            name = s;
            return false;  // found: stop reading
        }
        return Value();
    }
    bool start_object(std::size_t) override { return Open(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        // Set anew at each key, so it holds only for the value that follows.
        nameNext_ = depth_ == 1 && k == "name";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Value() { return !(depth_ == 1 && nameNext_); }  // a root name that is no text: stop
    // A container as the root's "name" also stops the reading, so this check comes before the
    // depth changes.
    bool Open() {
        if (!Value()) return false;
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return depth_ > 0;  // past the root: no name
    }
    int depth_ = 0;
    bool nameNext_ = false;
};

// The fallback is the name BuildNode gives a new object. A file that cannot be found or read gives
// it too, without an error; building the template is what reports that.
std::string TemplateRootName(const std::string& path) {
    if (auto file = Resources::Resolve(path, {".json"}))
        if (auto text = Resources::ReadText(*file)) {
            RootNameReader reader;
            // Not strict, and the result is ignored: the reader stops on purpose by returning
            // false, which the parser cannot tell from a failure. Only `name` says whether one was
            // found.
            Json::sax_parse(*text, &reader, Json::input_format_t::json, false, true);
            if (reader.name) return *reader.name;
        }
    return "Object";
}

// The name an object of a template will have: its own, else that of the template it nests.
std::string NameOf(const Json& node) {
    if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
    if (node.contains("template") && node["template"].is_string())
        return TemplateRootName(node["template"].get<std::string>());
    return "Object";
}

// `node` with only the children on `paths` (each split into names), recursively; a node whose
// path ends here keeps all its children.
Json Pruned(const Json& node, const std::vector<std::vector<std::string>>& paths, std::size_t depth) {
    // `depth` is the index of the path name that this node's children are matched against. For
    // "Canvas/Loading" the root keeps the child Canvas at depth 0, Canvas keeps Loading at depth
    // 1, and Loading, at depth 2, has reached the path's length and stays whole. The root's own
    // name is not part of a path.
    for (const auto& p : paths)
        if (p.size() == depth) return node;
    // A node that only names a template has no children listed here, so it stays whole even if a
    // path leads further into that template.
    if (!node.is_object() || !node.contains("children") || !node["children"].is_array()) return node;
    // Works on a copy, since the node belongs to the cached JSON that other builds share.
    Json out = node;
    Json kept = Json::array();
    for (const Json& child : node["children"]) {
        const std::string name = child.is_object() ? NameOf(child) : std::string();
        std::vector<std::vector<std::string>> below;
        // Siblings of the same name are all kept. A path that matches nothing is dropped without
        // an error, and an empty list of paths leaves the root without children.
        for (const auto& p : paths)
            if (p.size() > depth && p[depth] == name) below.push_back(p);
        if (!below.empty()) kept.push_back(Pruned(child, below, depth + 1));
    }
    out["children"] = std::move(kept);
    return out;
}

// Follows only "children", so a "template" key among a component's fields is not taken for a
// nested template. The search through `out` keeps the order of first appearance.
void CollectNested(const Json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (node.contains("template") && node["template"].is_string()) {
            const std::string path = node["template"].get<std::string>();
            if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
        }
        for (const auto& [key, value] : node.items())
            if (key == "children") CollectNested(value, out);
    } else if (node.is_array()) {
        for (const Json& item : node) CollectNested(item, out);
    }
}

}  // namespace

std::shared_ptr<SceneObject> Templates::BuildPart(const std::string& path, const std::vector<std::string>& objectPaths,
                                                  std::string* error) {
    std::string loadError;
    auto json = LoadJson(path, &loadError);
    if (!json) {
        if (error) *error = loadError;
        return nullptr;
    }
    std::vector<std::vector<std::string>> paths;
    for (const std::string& p : objectPaths) {
        std::vector<std::string> names;
        for (std::size_t start = 0;;) {
            const std::size_t slash = p.find('/', start);
            // "Canvas/Loading" becomes the names Canvas and Loading; a path without a slash
            // becomes one name.
            names.push_back(p.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        paths.push_back(std::move(names));
    }
    LoadContext ctx(path + ".json");
    // The same chain as in Build, so cycles are caught and nested templates can come from the
    // prebuilt trees.
    Builder b({path});
    auto root = b.BuildRoot(Pruned(*json, paths, 0), ctx);
    if (!root && error) *error = ctx.error();
    return root;
}

// Starts below the root, so a template that the root itself is based on is not listed.
std::vector<std::string> Templates::NestedIn(const Json& root) {
    std::vector<std::string> out;
    if (root.is_object() && root.contains("children")) CollectNested(root["children"], out);
    return out;
}

// Build runs before the lock is taken, because it locks the same mutex and would otherwise block
// for good. It takes prebuilt trees for whatever `path` nests, so preparing the innermost
// templates first spreads the work. Two calls with one path store two trees, enough for two places
// that nest it.
bool Templates::Prebuild(const std::string& path) {
    auto tree = Build(path);
    if (!tree) return false;
    std::lock_guard lock(TheCache().mutex);
    TheCache().prebuilt.emplace(path, std::move(tree));
    return true;
}

// Unlike ClearCache, keeps the parsed files, so later builds need not read them again.
void Templates::DropPrebuilt() {
    std::lock_guard lock(TheCache().mutex);
    TheCache().prebuilt.clear();
}

// Null and an empty text both mean no template. Otherwise only the file's existence is checked;
// nothing is parsed or built, so a template may name itself in such a field without forming a
// cycle.
bool FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& v, LoadContext& c) {
    if (j.is_null()) {
        v.path.clear();
        return true;
    }
    if (!j.is_string()) return c.Fail("expected a template path");
    v.path = j.get<std::string>();
    if (!v.path.empty() && !Resources::Resolve(v.path, {".json"})) return c.Fail("no template '" + v.path + "'");
    return true;
}

}  // namespace engine
