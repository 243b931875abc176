// `screenshot FILE` through the binary, headless and in a window under Xvfb.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Pixels.h"
#include "tests/support/Process.h"

using nlohmann::json;
using testsupport::RunProcess;

namespace {

// Runs the game binary as a child process, feeds it a command script on standard input, and checks
// both the JSON answers and the pixels of the PNG files it writes. Each test gets its own
// temporary directory holding a one-scene resource root, the player data and the screenshots. Args
// builds the shared command line, which each test extends before handing it to RunProcess.
class ScreenshotCommand : public testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("tapstory-shot");
        std::filesystem::create_directories(dir + "/res/Scenes");
        // The game scene is the fixture picture: a camera of size 4 over a #202020 background.
        std::ofstream(dir + "/res/Scenes/Game.json") << R"({ "template": "Fixtures/Render/Picture" })";
    }
    // Data, resources and screenshots all lie under dir, so one recursive removal clears them.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<std::string> Args(bool headless) {
        std::vector<std::string> a = {TAPSTORY_BINARY, "--script",    "-",
                                      "--data-dir",    dir + "/data", "--resources",
                                      dir + "/res",    "--resources", TAPSTORY_TEST_FIXTURES};
        // The flag goes in right behind the binary's path, which has to stay first.
        if (headless) a.insert(a.begin() + 1, "--headless");
        return a;
    }
    std::string dir;
};

TEST_F(ScreenshotCommand, HeadlessWritesThePictureAtTheScreenSizeAndRefusesAnEmptyPath) {
    auto args = Args(true);
    args.insert(args.end(), {"--screen", "400x800"});
    const std::string shot = dir + "/shots/deep/first.png";
    // Five commands give five answers: 0 and 1 are the refusals, the second with only blanks for a
    // name, 2 is frames, 3 the screenshot, 4 quit.
    auto r = RunProcess(args, "screenshot\nscreenshot   \nframes 1\nscreenshot " + shot + "\nquit\n");
    // The script runs on to quit after the refusals, yet they still turn the exit code to 1.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    auto lines = testsupport::JsonLines(r.out);
    // Stops the test here on a wrong count, since the indexing below relies on it.
    ASSERT_EQ(lines.size(), 5u) << r.out;
    for (int i : {0, 1}) {
        EXPECT_FALSE(lines[i]["ok"]);
        EXPECT_EQ(lines[i]["error"], "screenshot needs a file name");
    }
    EXPECT_TRUE(lines[3]["ok"]) << lines[3];
    EXPECT_EQ(lines[3]["file"], shot);
    testsupport::Pixels p(shot);
    ASSERT_NE(p.s, nullptr) << IMG_GetError();
    EXPECT_EQ(p.s->w, 400);
    EXPECT_EQ(p.s->h, 800);
    EXPECT_EQ(p.At(5, 5), (std::array<int, 3>{0x20, 0x20, 0x20}));
    EXPECT_EQ(p.At(100, 200), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(ScreenshotCommand, AScriptRunsInAWindowUnderXvfb) {
    const char* xvfb = "/usr/bin/xvfb-run";
    if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "no xvfb-run on this machine";
    // The X and GL libraries keep memory to the end of the process; that is theirs, not ours.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    auto args = Args(false);
    // xvfb-run goes before the binary and starts it as its own child; -a lets it pick a free
    // display number.
    args.insert(args.begin(), {xvfb, "-a"});
    const std::string shot = dir + "/window.png";
    auto r = RunProcess(args, "frames 5\nscreenshot " + shot + "\nlog\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out << r.err;
    bool windowed = false;
    // rfind with position 0 matches only at the start, so text may follow the size in the log
    // line.
    for (const auto& l : lines[2]["lines"])
        if (l["text"].get<std::string>().rfind("Window open: 540 x 960 pixels", 0) == 0) windowed = true;
    EXPECT_TRUE(windowed) << lines[2];
    // The screen is the window's: the screenshot has its size.
    testsupport::Pixels p(shot);
    ASSERT_NE(p.s, nullptr);
    EXPECT_EQ(p.s->w, 540);
    EXPECT_EQ(p.s->h, 960);
    EXPECT_EQ(p.At(5, 5), (std::array<int, 3>{0x20, 0x20, 0x20}));
}

}  // namespace
