#pragma once
// A test that drives the real binary headless on a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Process.h"

namespace testsupport {

class BinaryTest : public testing::Test {
protected:
    void SetUp() override { dataDir = MakeTempDir("tapstory-e2e"); }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    // Runs `script` on standard input, with any extra flags.
    ProcessResult Run(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return RunProcess(argv, script);
    }
    std::string dataDir;
};

}  // namespace testsupport
