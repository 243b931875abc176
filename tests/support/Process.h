#pragma once
// Runs a child process with some standard input and collects what it prints.
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

// Most children are the game's own binary: TAPSTORY_BINARY.
#include "tests/support/BuildPaths.h"

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string out, err;
};

// Runs the child to its end; one still running after kProcessPatience is killed (SIGKILL), with a
// line saying so at the end of `err`.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input);
inline constexpr std::chrono::seconds kProcessPatience{300};

// A started child with pipes on its standard input, output and error (the
// parent's ends). RunProcess is built on it; a test that must act while the
// child runs (kill it, read as it goes) uses it directly.
struct Spawned {
    int pid = -1;
    int in = -1, out = -1, err = -1;
};
Spawned SpawnProcess(const std::vector<std::string>& argv);

// A fresh, empty folder under the system's temporary folder.
std::string MakeTempDir(const std::string& prefix);

// The JSON answers of an automation run, one per non-empty line.
std::vector<nlohmann::json> JsonLines(const std::string& out);
std::string ReadFile(const std::string& path);
// True when a shared library whose file name contains `name` ("libavcodec") is mapped into this process.
bool IsLibraryMapped(const std::string& name);

}  // namespace testsupport
