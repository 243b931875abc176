/*
 * Maps resource paths to files in the override folders and the assets folder. Resolve returns the
 * first match in that order, while List merges the names found in all folders. Both read one
 * shared state, which Configure replaces and which starts with the default assets folder.
 */
#include "engine/core/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/Template.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct ResourceState {
    std::vector<fs::path> overrides;
    fs::path assets = Resources::DefaultAssetsDir();
};
ResourceState& State() {
    // Built on first use, so code running during static initialization finds it ready.
    static ResourceState s;
    return s;
}
}  // namespace

fs::path Resources::DefaultAssetsDir() {
#ifdef TAPSTORY_ASSETS_DIR
    if (fs::is_directory(TAPSTORY_ASSETS_DIR)) return TAPSTORY_ASSETS_DIR;
#endif
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's folder and stops before the root: for /opt/game/bin/app it
        // tries /opt/game/bin, /opt/game and /opt.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (fs::is_directory(dir / "assets")) return dir / "assets";
    }
    // The last resort is relative to the working directory and is not checked for existence.
    return "assets";
}

void Resources::Configure(std::vector<fs::path> overrides, fs::path assetsDir) {
    State().overrides = std::move(overrides);
    State().assets = std::move(assetsDir);
    // Parsed templates are cached by resource path: with other folders the same path may be another file.
    Templates::ClearCache();
}

const fs::path& Resources::AssetsDir() { return State().assets; }

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it would
    // stay inside the folder.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, std::initializer_list<const char*> extensions) {
    if (!IsSafePath(path)) return std::nullopt;
    auto tryIn = [&](const fs::path& dir) -> std::optional<fs::path> {
        for (const char* ext : extensions) {
            // The extension is appended, not substituted: "Levels/v1.2" with ".json" becomes
            // "Levels/v1.2.json".
            fs::path p = dir / (std::string(path) + ext);
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return p;
        }
        return std::nullopt;
    };
    // A folder is tried with every extension before the next folder, so an override with the last
    // extension beats an asset with the first.
    for (const auto& dir : State().overrides)
        if (auto p = tryIn(dir)) return p;
    return tryIn(State().assets);
}

std::optional<std::string> Resources::ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Read in large blocks: copying the stream buffer goes character by character, which in the
    // browser build (where every such call may throw through JavaScript) made up a third of the start.
    std::string text;
    // The final read usually fails for want of a full block but still delivers bytes; gcount keeps
    // them, and the next read delivers none and ends the loop.
    char block[64 * 1024];
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
    // Reaching the end of the file does not set bad(), so this catches real read errors only.
    if (in.bad()) return std::nullopt;
    return text;
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
    // The set sorts the names and merges a resource that exists in several folders into one entry.
    std::set<std::string> found;
    std::vector<fs::path> roots = State().overrides;
    roots.push_back(State().assets);
    for (const auto& root : roots) {
        const fs::path dir = folder.empty() ? root : root / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file() || it->path().extension() != extension) continue;
            // Taken relative to the root rather than to `folder`, so the result is itself a
            // resource path: Levels/Level_12.json is listed as "Levels/Level_12".
            fs::path rel = fs::relative(it->path(), root, ec);
            rel.replace_extension();
            found.insert(rel.generic_string());
        }
    }
    return {found.begin(), found.end()};
}

}  // namespace engine
