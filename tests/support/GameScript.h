#pragma once
// A test that plays automation scripts through the real binary and reads its
// answers: which screens are open, the stored values, the answers to a command.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/BinaryFixture.h"

namespace testsupport {

// The winning script of level `n`, as the level folder keeps it.
inline std::string LevelScript(int n) {
    return ReadFile(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(n) + ".play");
}

class GameScriptTest : public BinaryTest {
protected:
    using json = nlohmann::json;

    // A new data folder, so that a case of a table starts from a fresh install.
    void FreshInstall() {
        std::filesystem::remove_all(dataDir);
        dataDir = MakeTempDir("tapstory-e2e");
    }
    // Runs the script with any extra flags and returns the answers; the run
    // must end well and every command succeed, unless `mayFail`.
    std::vector<json> Answers(const std::string& script, std::vector<std::string> flags = {}, bool mayFail = false) {
        auto r = Run(script + "quit\n", std::move(flags));
        auto lines = JsonLines(r.out);
        if (!mayFail) {
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            for (const json& l : lines) EXPECT_TRUE(l.value("ok", false)) << l;
        }
        return lines;
    }
    // The answers to `cmd`, in order.
    static std::vector<json> All(const std::vector<json>& a, const std::string& cmd) {
        std::vector<json> found;
        for (const json& l : a)
            if (l.value("cmd", "") == cmd) found.push_back(l);
        return found;
    }
    // The k-th answer (from 0) to `cmd`; counting from the end when k is negative; null when there is none.
    static json Nth(const std::vector<json>& a, const std::string& cmd, int k) {
        const auto found = All(a, cmd);
        const int i = k < 0 ? static_cast<int>(found.size()) + k : k;
        return i < 0 || i >= static_cast<int>(found.size()) ? json() : found[static_cast<std::size_t>(i)];
    }
    // Whether a `state` answer lists `screen` among the open ones.
    static bool Open(const json& state, const std::string& screen) {
        for (const json& s : state["open"])
            if (s == screen) return true;
        return false;
    }
    // A stored value from a `prefs` answer; null when the key is not stored.
    static json Pref(const json& prefs, const std::string& key) {
        return prefs["values"].contains(key) ? prefs["values"][key]["value"] : json();
    }
    // How many times an `events` answer records the event `name`.
    static int EventCount(const json& events, const std::string& name) {
        int n = 0;
        for (const json& e : events["events"]) n += e["name"] == name;
        return n;
    }
};

}  // namespace testsupport
