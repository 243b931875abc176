// House ads through the binary: the remote list names a game whose video a
// server on 127.0.0.1 (run by this test) serves; the game downloads it, and
// in a later run a screen's tap shows it playing. The scene is a stand-in
// menu from tests/e2e/fixtures/CrossAdsMenu.
#include <gtest/gtest.h>
#include <httplib.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/support/BinaryFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class CrossAdsE2E : public testsupport::BinaryTest {
protected:
    void SetUp() override {
        BinaryTest::SetUp();
        std::ifstream in(fs::path(TAPSTORY_TEST_FIXTURES) / "Video/clip.mp4", std::ios::binary);
        clip.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        server.Get("/promo/1.mp4", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(clip, "video/mp4");
        });
        port = testsupport::ServeLocally(server, thread);
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        testsupport::StopServing(server, thread);
        BinaryTest::TearDown();
    }
    testsupport::ProcessResult RunMenu(const std::string& script, std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"--resources", std::string(TAPSTORY_E2E_DIR) + "/fixtures/CrossAdsMenu"});
        return Run(script, extra);
    }
    std::string RemoteLine() const {
        return "remote ad_inhouse 1-http://127.0.0.1:" + std::to_string(port) +
               "/promo/1.mp4-https://store.example/details?id=com.example.one-Bun's Garden\n";
    }
    static json Find(const std::vector<json>& answers, const std::string& cmd) {
        for (const auto& a : answers)
            if (a.value("cmd", "") == cmd) return a;
        return json();
    }

    std::string clip;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> requests{0};
};

TEST_F(CrossAdsE2E, TheFirstRunDownloadsAndALaterShowPlaysTheGame) {
    // The download runs in real time while the script's frames run faster (a
    // release build plays ten seconds in a few milliseconds): each run looks
    // many times over a long stretch of frames, and a run that quits before the
    // download ends leaves nothing recorded, so the next run fetches again.
    const fs::path cached = fs::path(dataDir) / "cache1.mp4";
    bool stored = false;
    std::string looks;
    for (int i = 0; i < 30; ++i) looks += "wait 10\nprefs\n";
    for (int run = 0; run < 5 && !stored; ++run) {
        auto r = RunMenu(RemoteLine() + looks + "quit\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const json& a : testsupport::JsonLines(r.out))
            if (a.value("cmd", "") == "prefs" && a["values"].contains("CROSS_ADS_INFO0")) stored = true;
    }
    ASSERT_TRUE(stored);
    EXPECT_EQ(fs::file_size(cached), clip.size());

    const fs::path shot = fs::path(dataDir) / "menu.png";
    auto r = RunMenu(RemoteLine() +
                         "prefs\n"
                         "tap @test.showad\n"
                         "wait 1.5\n"
                         "get @crossads.view\n"
                         "network off\n"
                         "tap @crossads.view\n"
                         "get Game/Menu/CrossAdsBox/CrossAds/Frame/Name\n"
                         "network on\n"
                         "wait 1\n"
                         "screenshot " + shot.string() + "\n"
                         "log\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto a = testsupport::JsonLines(r.out);
    const json prefs = Find(a, "prefs")["values"];
    EXPECT_EQ(prefs["CROSS_ADS_TOTAL"]["value"], 1) << prefs;
    const json info = json::parse(prefs["CROSS_ADS_INFO0"]["value"].get<std::string>());
    EXPECT_EQ(info["id"], 1);
    EXPECT_EQ(info["gameName"], "Bun's Garden");

    const json view = Find(a, "get");
    EXPECT_EQ(view["active"], true) << view;
    EXPECT_EQ(view["path"], "Game/Menu/CrossAdsBox/CrossAds/Frame") << view;
    EXPECT_NEAR(view["alpha"].get<double>(), 1.0, 1e-3) << view;
    int labels = 0;
    for (const auto& x : a)
        if (x.value("cmd", "") == "get" && x.contains("text")) {
            EXPECT_EQ(x["text"], "Connect Internet!") << x;
            ++labels;
        }
    EXPECT_EQ(labels, 1);
    EXPECT_GE(requests.load(), 1);

    // The screenshot has the video's picture in it: the clip's test pattern is
    // saturated colour, which the stand-in menu has none of in that place.
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    ASSERT_NE(rgba, nullptr);
    int colourful = 0;
    const int cx = rgba->w / 2, cy = rgba->h / 2 + rgba->h * 320 / 1920;
    for (int y = cy - 100; y < cy + 60; y += 4)
        for (int x = cx - 200; x < cx + 200; x += 4) {
            const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            if (hi - lo > 120) ++colourful;
        }
    SDL_FreeSurface(rgba);
    EXPECT_GT(colourful, 200) << "no video picture where the house ad shows";
}

TEST_F(CrossAdsE2E, ABrokenRemoteEntryIsNamedAndSkipped) {
    // Two entries parted by a semicolon. The first has x where the id should be a number, the
    // second has three fields instead of four.
    auto r = RunMenu("remote ad_inhouse x-http://127.0.0.1:1/v.mp4-https://s/x-Bad;2-only-three\nwait 3\nlog\nprefs\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto a = testsupport::JsonLines(r.out);
    std::vector<std::string> warnings;
    // Kept in a variable because the loop below walks a part of it; a temporary answer could be
    // gone before the loop's first step.
    const json log = Find(a, "log");
    for (const auto& l : log["lines"])
        if (l["text"].get<std::string>().rfind("Cross Ads entry ", 0) == 0) warnings.push_back(l["text"]);
    ASSERT_EQ(warnings.size(), 2u) << r.out;
    EXPECT_NE(warnings[0].find("'x-http://127.0.0.1:1/v.mp4-https://s/x-Bad'"), std::string::npos);
    EXPECT_NE(warnings[1].find("'2-only-three'"), std::string::npos);
    // Neither entry was usable, so no total is stored and the server was not asked for anything.
    EXPECT_FALSE(Find(a, "prefs")["values"].contains("CROSS_ADS_TOTAL"));
    EXPECT_EQ(requests.load(), 0);
}

}  // namespace
