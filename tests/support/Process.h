#pragma once
// Runs a child process with some standard input and collects what it prints.
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string out, err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input);

// A fresh, empty folder under the system's temporary folder.
std::string MakeTempDir(const std::string& prefix);

}  // namespace testsupport
