// The fixture menu through the binary: scripts find its controls by id, tap
// them through the input state, read their state with `get`, and photograph it.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Process.h"

using nlohmann::json;

namespace {

// A script drives a small fixture menu through the real binary: it reads controls, taps one to
// open a popup, closes it again and takes a picture. The fixture writes a Game scene into a
// temporary folder, and that scene only names a template kept among the test fixtures. Lines turns
// the output into one JSON value per command, in script order, which is how the test finds each
// answer.
std::vector<json> Lines(const std::string& out) {
    std::vector<json> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) v.push_back(json::parse(line));
    return v;
}

class UiCommands : public testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("tapstory-ui");
        // The folders must exist first, since an ofstream does not create them and would fail
        // without a word.
        std::filesystem::create_directories(dir + "/res/Scenes");
        std::ofstream(dir + "/res/Scenes/Game.json") << R"({ "template": "Fixtures/Ui/Menu" })";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    testsupport::ProcessResult Run(const std::string& script) {
        // Both resource folders are needed: the first holds the scene, the second the template it
        // names.
        return testsupport::RunProcess({TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dir + "/data",
                                        "--resources", dir + "/res", "--resources", TAPSTORY_TEST_FIXTURES},
                                       script);
    }
    std::string dir;
};

}  // namespace

TEST_F(UiCommands, TapGetAndScreenshotOfAMenu) {
    const std::string shot = dir + "/menu.png";
    // Ten commands give answers 0 to 9: the three controls are 1 to 3, the popup is 5 after
    // opening and 7 after closing.
    auto r =
        Run("frames 1\nget @menu.play\nget @menu.setting\nget Menu/Canvas/Timer\ntap @menu.play\n"
            "get Menu/Canvas/Popup\ntap @popup.close\nget Menu/Canvas/Popup\nscreenshot " +
            shot + "\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 10u) << r.out;
    const json& play = lines[1];
    // The middle of the 1080 x 1920 screen.
    EXPECT_EQ(play["screen"], json::array({540.0, 960.0}));
    EXPECT_EQ(play["interactable"], true);
    EXPECT_EQ(play["alpha"], 1.0);
    EXPECT_EQ(lines[2]["interactable"], false);
    EXPECT_EQ(lines[2]["sprite"], "Fixtures/Ui/star");
    EXPECT_NEAR(lines[3]["fill"].get<double>(), 0.75, 1e-6);
    EXPECT_TRUE(lines[4]["ok"]) << lines[4];
    EXPECT_EQ(lines[5]["active"], true) << "the play button opened the popup";
    EXPECT_NEAR(lines[5]["alpha"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(lines[7]["active"], false) << "its close button closed it";
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    SDL_FreeSurface(s);
}
