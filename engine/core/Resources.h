#pragma once
// Packaged resources by path ("Levels/Level_12"): the `--resources` folders are
// searched first, in the order given, then the assets folder.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    static void Configure(std::vector<std::filesystem::path> overrides, std::filesystem::path assetsDir);
    static const std::filesystem::path& AssetsDir();
    // The assets folder found at build time, or beside the executable.
    static std::filesystem::path DefaultAssetsDir();

    // The file for a resource path, trying each extension in turn (an empty
    // extension means the path as given). Paths that climb out of a search
    // folder ("..", absolute paths) are refused.
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        std::initializer_list<const char*> extensions = {""});
    static std::optional<std::string> ReadText(const std::filesystem::path& file);
    // Resource paths (without extension) of every file under `folder` ending in `extension`, sorted.
    static std::vector<std::string> List(std::string_view folder, std::string_view extension);
    static bool IsSafePath(std::string_view path);
};

}  // namespace engine
