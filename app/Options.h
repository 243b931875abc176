#pragma once
// Command-line flags of `tapstory`.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::filesystem::path dataDir;
    std::vector<std::filesystem::path> resources;
    std::optional<engine::DateTime> clock;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    int screenWidth = 1080, screenHeight = 1920;
    bool screenGiven = false;
    bool offline = false;
    int level = 0;  // 0: the normal start
    std::optional<std::filesystem::path> sdkConfig;
    bool help = false;
    bool describe = false;  // print the component types and exit
};

// Parses argv; on a bad flag returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error);
std::string Usage();
// --data-dir, else $XDG_DATA_HOME/tapstory, else ~/.local/share/tapstory.
std::filesystem::path DefaultDataDir();

}  // namespace app
