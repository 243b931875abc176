#include "engine/core/Template.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

constexpr int kMaxNesting = 16;

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> files;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

class Builder {
public:
    // `chain`: the templates being built around this one, outermost first.
    explicit Builder(std::vector<std::string> chain) : chain_(std::move(chain)) {}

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
            obj = BuildTemplate(path, std::move(chain), &error);
            if (!obj) {
                ctx.Fail("nested template '" + path + "': " + error);
                return nullptr;
            }
        } else {
            obj = std::make_shared<SceneObject>("Object");
        }
        if (isRoot && !ctx.root) ctx.root = obj.get();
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
        if (mergeIntoExisting)
            for (const auto& c : obj.components())
                if (c->descriptor() == d) {
                    target = c.get();
                    break;
                }
        if (!target) {
            if (!d->create) return ctx.Fail("component type '" + type + "' cannot be created from a template");
            target = obj.AddComponent(d->create(), d);
        }
        void* self = d->fromComponent(target);
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            LoadContext::Scope s(ctx, key);
            if (key == "enabled") {
                if (!it.value().is_boolean()) return ctx.Fail("expected true or false");
                target->setEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* f = d->FindField(key);
            if (!f) return ctx.Fail("unknown field '" + key + "' of " + type);
            if (!f->read(self, it.value(), ctx)) return false;
        }
        return true;
    }

    static std::shared_ptr<SceneObject> BuildTemplate(const std::string& path, std::vector<std::string> chain,
                                                      std::string* error) {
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

std::shared_ptr<const Json> Templates::LoadJson(const std::string& path, std::string* error) {
    Cache& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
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
    if (!JsonNestedWithin(*text, kMaxTemplateDepth, true)) {
        if (error) *error = path + ".json: /: " + NestedTooDeep(kMaxTemplateDepth);
        return nullptr;
    }
    std::shared_ptr<const Json> parsed;
    try {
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

std::shared_ptr<SceneObject> Templates::Build(const std::string& path, std::string* error) {
    return Builder::BuildTemplate(path, {path}, error);
}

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

void Templates::ClearCache() {
    std::lock_guard lock(TheCache().mutex);
    TheCache().files.clear();
}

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
