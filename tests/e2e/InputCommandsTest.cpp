// The input commands and `get` against the real binary, on a fixture scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Process.h"

using nlohmann::json;

namespace {

std::vector<json> Lines(const std::string& out) {
    std::vector<json> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) v.push_back(json::parse(line));
    return v;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class InputCommands : public testing::Test {
protected:
    void SetUp() override { dataDir = testsupport::MakeTempDir("tapstory-e2e-input"); }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    testsupport::ProcessResult Run(const std::string& script) {
        return testsupport::RunProcess({TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir,
                                        "--resources", std::string(TAPSTORY_E2E_DIR) + "/fixtures/InputScene"},
                                       script);
    }
    std::string dataDir;
};

}  // namespace

TEST_F(InputCommands, TapsFixtureObjectsByPathIdAndPointAndReadsThemBack) {
    auto r = Run(ReadFile(std::string(TAPSTORY_E2E_DIR) + "/input.play"));
    EXPECT_EQ(r.exitCode, 1) << "the script ends with failing commands on purpose\n" << r.err;
    auto l = Lines(r.out);
    ASSERT_EQ(l.size(), 20u) << r.out;

    // get by path: on a 1080 x 1920 screen, orthographic size 5, (1, 2) is at (732, 1344).
    EXPECT_EQ(l[0]["cmd"], "get");
    EXPECT_EQ(l[0]["ok"], true);
    EXPECT_EQ(l[0]["name"], "Ball");
    EXPECT_EQ(l[0]["path"], "Game/Level_3/Ball");
    EXPECT_EQ(l[0]["id"], "level.ball");
    EXPECT_EQ(l[0]["active"], true);
    EXPECT_NEAR(l[0]["screen"][0].get<double>(), 732, 0.01);
    EXPECT_NEAR(l[0]["screen"][1].get<double>(), 1344, 0.01);
    EXPECT_EQ(l[0]["world"], json::parse("[1.0, 2.0, 0.0]"));
    EXPECT_EQ(l[0]["scale"], json::parse("[1.0, 1.0, 1.0]"));

    // taps reach the colliders: by path, by id, by coordinates (nothing at the centre).
    EXPECT_EQ(l[1]["ok"], true) << l[1];
    EXPECT_EQ(l[1]["pressed"], "Game/Level_3/Ball");
    EXPECT_EQ(l[2]["pressed"], "Game/Level_3/Box");
    EXPECT_EQ(l[3]["ok"], true);
    EXPECT_EQ(l[3]["screen"], json::parse("[540.0, 960.0]"));
    EXPECT_TRUE(l[3]["pressed"].is_null());

    EXPECT_EQ(l[4]["path"], "Game/Level_3/Ball");
    EXPECT_EQ(l[5]["id"], "level.box");
    EXPECT_EQ(l[5]["scale"], json::parse("[2.0, 2.0, 2.0]"));

    // Missing or inactive targets fail and name the target; get still describes an inactive one.
    EXPECT_EQ(l[6]["ok"], false);
    EXPECT_NE(l[6]["error"].get<std::string>().find("'Level_3/Hidden' is not active"), std::string::npos) << l[6];
    EXPECT_EQ(l[7]["ok"], false);
    EXPECT_NE(l[7]["error"].get<std::string>().find("'@nothing'"), std::string::npos) << l[7];
    EXPECT_EQ(l[8]["ok"], true);
    EXPECT_EQ(l[8]["active"], false);

    // press / move / release, drag, path, pinch.
    EXPECT_EQ(l[9]["pressed"], "Game/Level_3/Ball");
    EXPECT_EQ(l[10]["screen"], json::parse("[100.0, 100.0]"));
    EXPECT_EQ(l[11]["ok"], true);
    EXPECT_EQ(l[11]["screen"], json::parse("[100.0, 100.0]")) << "release where the finger is";
    EXPECT_EQ(l[12]["ok"], true) << l[12];
    EXPECT_EQ(l[13]["ok"], true) << l[13];
    EXPECT_EQ(l[13]["points"], 3);
    EXPECT_EQ(l[14]["ok"], true) << l[14];
    EXPECT_NEAR(l[14]["distance"].get<double>(), 80, 1e-3);

    // The dynamic ball fell onto the ground: its bottom on the ground's top (-1.5).
    EXPECT_NEAR(l[16]["world"][1].get<double>(), -1.0, 0.05) << l[16];
    EXPECT_NEAR(l[16]["world"][0].get<double>(), 3.0, 0.01);

    EXPECT_EQ(l[17]["ok"], false) << "nothing is pressed";
    EXPECT_EQ(l[18]["ok"], false) << "a point needs two numbers";
    EXPECT_EQ(l[19]["cmd"], "quit");
}
