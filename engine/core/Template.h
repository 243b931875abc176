#pragma once
// Templates: trees of scene objects described in JSON files under assets/
// (comments allowed), loaded by path without the extension. docs/templates.md
// gives the format and every component's fields.
#include <memory>
#include <string>

#include "engine/core/TypeInfo.h"

namespace engine {

class Scene;

class Templates {
public:
    // The parsed file, cached; null (and `error` set) when it is missing or malformed.
    static std::shared_ptr<const Json> LoadJson(const std::string& path, std::string* error = nullptr);
    // A fresh tree, not yet in any scene. On failure: null, and `error` names
    // the file, the JSON path and the reason.
    static std::shared_ptr<SceneObject> Build(const std::string& path, std::string* error = nullptr);
    // Builds the template and puts it into the scene under `parent`. On failure
    // logs the error and returns null.
    static SceneObject* Instantiate(Scene& scene, const std::string& path, SceneObject* parent = nullptr);
    // Builds a tree from JSON already in memory (`file` names it in errors).
    static std::shared_ptr<SceneObject> BuildFromJson(const Json& root, const std::string& file, std::string* error);
    static void ClearCache();
};

// A field that names a template ("Common/Coin") to instantiate later.
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const Json& j, TemplateRef& v, LoadContext& c);
    static Json Write(const TemplateRef& v) { return v.path.empty() ? Json() : Json(v.path); }
};

}  // namespace engine
