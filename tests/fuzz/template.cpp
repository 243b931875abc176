// The template loader on arbitrary text. A load either gives a tree whose
// every component field writes back through its table, or fails with an error
// that names the file and the JSON path; it never crashes, leaks or hangs,
// whatever nested templates, references or event lists the text names.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
std::unique_ptr<engine::Engine> g_engine;

void WriteBack(const engine::SceneObject& o, int depth) {
    FUZZ_CHECK(depth < 4096, "a tree deeper than any text can describe");
    for (const auto& c : o.components()) {
        const engine::TypeDescriptor* d = c->descriptor();
        if (!d || !d->fromComponent) continue;
        void* self = d->fromComponent(c.get());
        FUZZ_CHECK(self != nullptr, d->name);
        for (const engine::FieldInfo& f : d->fields) (void)f.write(self).dump();
    }
    for (const auto& child : o.children()) WriteBack(*child, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    // The shipped assets, so that nested templates and asset names resolve as in the game.
    engine::Resources::Configure({}, engine::Resources::DefaultAssetsDir());
    g_engine = std::make_unique<engine::Engine>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::Json json = engine::Json::parse(text, nullptr, false, true);
    if (json.is_discarded()) return -1;  // not JSON: the parser's own business
    std::string error;
    std::shared_ptr<engine::SceneObject> root = engine::Templates::BuildFromJson(json, "Fuzz.json", &error);
    if (!root) {
        FUZZ_CHECK(error.rfind("Fuzz.json: /", 0) == 0, error);
        return 0;
    }
    FUZZ_CHECK(error.empty(), error);
    WriteBack(*root, 0);
    return 0;
}
