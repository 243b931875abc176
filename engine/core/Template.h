#pragma once
// Templates: trees of scene objects described in JSON files under assets/
// (comments allowed), loaded by path without the extension. docs/templates.md
// gives the format and every component's fields.
#include <memory>
#include <string>
#include <vector>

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

    // The same tree with only the objects on `objectPaths` (names from the root, "Canvas/Loading"),
    // the objects above them and everything below them: a part of a big template that can be
    // shown before the whole is built. An object nested from another template goes by that
    // template's name unless it sets its own. Null (and `error`) when a kept object refers to
    // one left out, or the template does not load.
    static std::shared_ptr<SceneObject> BuildPart(const std::string& path, const std::vector<std::string>& objectPaths,
                                                  std::string* error = nullptr);
    // The templates this one nests, in the order they appear, each once (not those they nest in turn).
    static std::vector<std::string> NestedIn(const Json& root);
    // Builds `path` now, for the next Build that nests it to take instead of building it then:
    // a big template built a piece at a time. False when it does not build (that Build then
    // builds it itself and reports why). DropPrebuilt discards what no Build took.
    static bool Prebuild(const std::string& path);
    static void DropPrebuilt();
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
