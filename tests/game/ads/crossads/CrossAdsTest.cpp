// House ads end to end inside the engine: a server on 127.0.0.1 run by the
// test serves the clip; the manager downloads it into the data folder,
// remembers the game per list position, and shows it in a container.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/net/Application.h"
#include "engine/net/Reachability.h"
#include "engine/render/DrawSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/crossads/CrossAdsCellView.h"
#include "game/ads/crossads/CrossAdsEvent.h"
#include "game/ads/crossads/CrossAdsManager.h"
#include "game/services/Bridge.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using KORVANE::CrossAdsInfo;
using KORVANE::CrossAdsManager;

namespace {

// Binary mode keeps the bytes as they are on disk, since the tests compare a downloaded file with
// the clip byte for byte. A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The clip is read once, at the first call. Both the server's handlers and the test body call
// this, and the language makes that first initialisation of a local static thread-safe.
const std::string& Clip() {
    static const std::string bytes = ReadFile(fs::path(TAPSTORY_TEST_FIXTURES) / "Video/clip.mp4");
    return bytes;
}

class CrossAdsTest : public testsupport::GameTest {
protected:
    // The data folder, the network override and the opener are in place before BuildScene creates
    // the manager, and the routes are registered before the server starts listening. A failed
    // start ends SetUp at the port check, so no scene is built.
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        GameTest::SetUp();
        engine::Application::SetDataFolder(dataDir_);
        engine::Reachability::SetOverride(true);
        // Nothing is really launched: the opener keeps the last argument, which is the address to
        // open, and reports success. Tests read the result from opened.
        engine::Application::SetOpener([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        server.Get(R"(/video/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the hold below, so a test can wait until the request has arrived
            // while its answer is still kept back. The handler runs on the server's side, hence
            // the atomics.
            ++requests;
            // A held video answers only once the test lets it (or gives up with the test).
            if (req.matches[1] == heldGame.load())
                while (!release && !stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content(Clip(), "video/mp4");
        });
        server.Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = 404;
        });
        server.Get("/cut", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            // The response announces 100000 bytes but breaks off: 1000 bytes go out at each of the
            // offsets 0, 1000, 2000 and 3000, and at 4000 the provider returns false. The client
            // has 4000 bytes of a body that never completes. The clip must hold at least 4000
            // bytes for these reads.
            res.set_content_provider(100000, "video/mp4", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset >= 4000) return false;
                sink.write(Clip().data() + offset, 1000);
                return true;
            });
        });
        port = testsupport::ServeLocally(server, thread);
        ASSERT_GT(port, 0);
        BuildScene();
    }
    void TearDown() override {
        // Raised before the server is stopped, because a handler holding a video leaves its loop
        // only on release or stopping. In the other order, stopping the server could wait on that
        // handler for good.
        stopping = true;
        testsupport::StopServing(server, thread);
        GameTest::TearDown();
        // The opener captures this fixture and is kept outside it, so it has to be dropped before
        // the fixture is destroyed. The network override is cleared for the same reason of not
        // reaching into the next test.
        engine::Application::SetOpener(nullptr);
        engine::Reachability::SetOverride(std::nullopt);
    }

    // The pieces of the game scene the house ads need: a camera, a screen
    // with two containers, the manager and the bridge.
    void BuildScene() {
        // Runs for the first launch and again from Restart, so it fills every scene pointer of the
        // fixture anew. The final frame lets the new components start before a test uses them.
        engine::TweenSystem::Install(*engine_);
        engine::DrawSystem::Install(*engine_);
        ui = &engine::ui::UiSystem::Install(*engine_);
        pointer = std::make_shared<engine::ui::ScriptedPointer>();
        ui->SetPointerSource(pointer);
        engine::SceneObject* cam = scene().CreateObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
        engine::SceneObject* screen = scene().CreateObject("Screen");
        screen->AddComponent<engine::ui::Canvas>();
        first = MakeContainer(screen, "First", {0, 400});
        second = MakeContainer(screen, "Second", {0, -400});
        scene().CreateObject("Bridge")->AddComponent<Bridge>();
        manager = scene().CreateObject("CrossAdsManager")->AddComponent<CrossAdsManager>();
        Frame();
    }
    // The image is there for the bridge to remove when it shows an ad in the container. The two
    // containers sit 800 units apart and are 262 high, so they don't overlap.
    engine::SceneObject* MakeContainer(engine::SceneObject* parent, const std::string& name, engine::Vec2 at) {
        engine::SceneObject* box = scene().CreateObject(name, &parent->transform());
        auto* rect = box->AddComponent<engine::ui::RectTransform>();
        rect->setSizeDelta({360, 262});
        rect->setAnchoredPosition(at);
        box->AddComponent<engine::ui::Image>()->color = engine::Color{1, 0, 0, 1};
        return box;
    }
    // A fresh launch on the same data folder and store.
    void Restart() {
        // The engine goes down before the store is closed and opened again, so what the next
        // launch knows comes from disk. The log is cleared, so later log checks see the new launch
        // only. The server and its request count carry on, which lets a test count downloads
        // across launches. Scene pointers taken before this call are dead afterwards.
        engine_->Shutdown();
        engine_.reset();
        CloseStore();
        OpenStore();
        engine::Time::Reset();
        engine::Log::Clear();
        engine_ = std::make_unique<engine::Engine>();
        BuildScene();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Builds one list entry of four pieces joined by hyphens: id, video address, store page, name.
    // Entry(1, "Game One") starts with "1-" and ends with "-Game One". No piece may contain a
    // hyphen itself, because the parser splits there and drops what follows the fourth piece.
    std::string Entry(int id, const std::string& name) const {
        return std::to_string(id) + "-" + Url("/video/" + std::to_string(id)) + "-https://store.example/game" +
               std::to_string(id) + "-" + name;
    }
    // Frames keep running while waiting, so the manager can take in what its downloads deliver.
    bool Until(const std::function<bool()>& done) { return testsupport::WaitUntil(done, [this] { Frame(); }); }
    // Zero running downloads is also the state before one has started. Tests therefore wait for a
    // request or run a frame first, and then check the files, the log or the request count.
    bool DownloadsDone() { return Until([this] { return manager->DownloadsRunning() == 0; }); }
    static bool Logged(const std::string& text) {
        for (const auto& l : engine::Log::All())
            if (l.text == text) return true;
        return false;
    }
    static bool LoggedStarting(const std::string& prefix) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // "starts with" test. It serves lines whose tail varies, such as an error's reason.
        for (const auto& l : engine::Log::All())
            if (l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }

    engine::SceneObject* View() const { return manager->crossAdsPanel ? &manager->crossAdsPanel->gameObject() : nullptr; }
    engine::SceneObject* ViewFrame() const { return manager->viewFrame.get(); }
    // The marker tells a missing text object apart from one that exists with empty text.
    std::string Label() const { return manager->textGameName ? manager->textGameName->text : "<none>"; }
    // Gives the address only while the player is really playing; a missing or stopped player gives
    // an empty string.
    std::string Playing() const {
        engine::VideoPlayer* p = manager->videoPlayer.get();
        return p && p->isPlaying() ? p->url : std::string();
    }
    // The key carries the position in the list, not the game's id: game 5 at the first position is
    // stored under index 0.
    std::string Stored(int index) { return store().GetString("CROSS_ADS_INFO" + std::to_string(index), ""); }
    // Shows through the bridge, as a screen does, and lets the reveal run.
    void ShowIn(engine::SceneObject* container, float scale = 1) {
        // The 0.9 s run past the 0.5 s delay passed here and leave 0.4 s for the frame to grow to
        // scale 1 and fade in to alpha 1.
        Bridge::Instance()->ShowCrossAds(&container->transform(), scale, 0.5f);
        Seconds(0.9f);
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // These four are shared between the test and the server's handlers. The held game is a plain
    // character pointer, so give it string literals, which outlive every request.
    std::atomic<int> requests{0};
    std::atomic<bool> release{false}, stopping{false};
    std::atomic<const char*> heldGame{""};
    std::vector<std::string> opened;
    engine::ui::UiSystem* ui = nullptr;
    std::shared_ptr<engine::ui::ScriptedPointer> pointer;
    // The scene owns these objects. Restart destroys them with the engine, and BuildScene then
    // points the members at the new ones.
    engine::SceneObject* first = nullptr;
    engine::SceneObject* second = nullptr;
    CrossAdsManager* manager = nullptr;
};

// A broken entry is dropped on its own and its neighbours survive. Too few pieces, an id that
// isn't a whole number and an id too large for an int (99999999999 against 2147483647) each give
// one warning. A trailing semicolon leaves an empty last entry, which warns too, while an entirely
// empty list is valid and silent.
TEST(CrossAdsList, ParsesEntriesAndSkipsBrokenOnesByName) {
    struct Case {
        const char* text;
        std::vector<CrossAdsInfo> infos;
        std::vector<std::string> warnings;  // each names its entry
    } cases[] = {
        {"", {}, {}},
        {"1-http://a/v1.mp4-https://s/1-Game One", {{1, "http://a/v1.mp4", "https://s/1", "Game One"}}, {}},
        {"1-v1-g1-One;2-v2-g2-Two", {{1, "v1", "g1", "One"}, {2, "v2", "g2", "Two"}}, {}},
        {"3-v-g-Name-extra-pieces", {{3, "v", "g", "Name"}}, {}},
        {"1-v1-g1;2-v2-g2-Two", {{2, "v2", "g2", "Two"}}, {"'1-v1-g1'"}},
        {"x-v-g-Name;../../etc-v-g-N;7-v-g-Seven", {{7, "v", "g", "Seven"}}, {"'x-v-g-Name'", "'../../etc-v-g-N'"}},
        {"4.5-v-g-N;99999999999-v-g-N", {}, {"'4.5-v-g-N'", "'99999999999-v-g-N'"}},
        {"5-v-g-Five;", {{5, "v", "g", "Five"}}, {"''"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Log::Clear();
        EXPECT_EQ(KORVANE::ParseCrossAdsList(c.text), c.infos);
        const auto lines = engine::Log::All();
        // The sizes must agree before the loop below indexes the warnings by log line, so a
        // mismatch ends the test here.
        ASSERT_EQ(lines.size(), c.warnings.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].level, engine::LogLevel::Warning);
            EXPECT_THAT(lines[i].text, testing::HasSubstr(c.warnings[i]));
        }
    }
}

TEST(CrossAdsList, StoredRecordsReadBackAndBadOnesAreRefused) {
    const CrossAdsInfo info{3, "http://a/v.mp4", "https://s/3", "Three \"quoted\""};
    // The exact text matters because the record is what a later launch reads from the store. The
    // quoted name shows that quotes are escaped, and the next check that they come back unescaped.
    EXPECT_EQ(info.ToJson(),
              R"({"id":3,"videoUrl":"http://a/v.mp4","gameUrl":"https://s/3","gameName":"Three \"quoted\""})");
    EXPECT_EQ(CrossAdsInfo::FromJson(info.ToJson()), info);
    // Refused are text that isn't JSON, JSON that isn't an object, an object without an id, an id
    // that is a string, a fraction or too large for an int, and an address that isn't a string. A
    // refused record gives no value, not a half-filled one.
    for (const char* bad : {"", "not json", "[]", "{}", R"({"id":"3"})", R"({"id":1.5})", R"({"id":1,"gameUrl":2})",
                            R"({"id":99999999999})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CrossAdsInfo::FromJson(bad).has_value());
    }
}

TEST_F(CrossAdsTest, TheViewStartsHiddenUnderItsCanvas) {
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->activeSelf());
    EXPECT_EQ(View()->parent()->name(), "CrossAdsCanvas");
    EXPECT_EQ(View()->parent()->GetComponent<engine::ui::Canvas>()->worldCamera.get(), engine::Camera::main());
    // Scale 0 and alpha 0 are the reveal's starting point; a finished show brings both to 1.
    EXPECT_EQ(ViewFrame()->transform().localScale().x, 0.0f);
    EXPECT_EQ(manager->viewFrameCanvasGroup->alpha, 0.0f);
    ASSERT_NE(manager->videoPlayer.get(), nullptr);
    EXPECT_TRUE(manager->videoPlayer->isLooping);
    ASSERT_NE(manager->videoPlayer->targetTexture, nullptr);
    EXPECT_EQ(manager->videoPlayer->targetTexture->name(), "CrossAds/CrossAdsView");
    EXPECT_TRUE(LoggedStarting("Cross Ads view created"));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(CrossAdsTest, FirstRunDownloadsAndAShowBeforeTheEndIsEmpty) {
    // Set before the list is handed over, since the request may reach the server at once.
    heldGame = "1";
    manager->InitCrossAds(Entry(1, "Game One"));
    ASSERT_TRUE(Until([this] { return requests.load() == 1; })) << "the download never reached the server";
    EXPECT_TRUE(Logged("Init Cross Ads"));
    EXPECT_TRUE(Logged("Downloading..." + Url("/video/1")));
    // The total is stored as soon as the list is read, while the record of each position waits for
    // its video. A show in between must cope with a total of 1 and no record.
    EXPECT_EQ(store().GetInt("CROSS_ADS_TOTAL"), 1);

    ShowIn(first);
    EXPECT_TRUE(View()->activeSelf()) << "shown, but empty";
    EXPECT_EQ(View()->parent(), first);
    EXPECT_FALSE(ViewFrame()->activeSelf());
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(Stored(0), "");
    EXPECT_FALSE(fs::exists(dataDir_ / "cache1.mp4")) << "no half-downloaded file under the final name";

    release = true;
    ASSERT_TRUE(DownloadsDone());
    EXPECT_TRUE(Logged("Completed Download!"));
    EXPECT_EQ(ReadFile(dataDir_ / "cache1.mp4"), Clip());
    // The record is written once the file is complete, so a stored record stands for a video that
    // was fully downloaded.
    EXPECT_EQ(Stored(0), CrossAdsInfo({1, Url("/video/1"), "https://store.example/game1", "Game One"}).ToJson());

    ShowIn(first);
    EXPECT_TRUE(ViewFrame()->activeSelf());
    EXPECT_TRUE(manager->objCrossAds->activeSelf());
    EXPECT_EQ(Label(), "Game One");
    EXPECT_EQ(Playing(), (dataDir_ / "cache1.mp4").string());
    EXPECT_FLOAT_EQ(ViewFrame()->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(manager->viewFrameCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(CrossAdsTest, ASecondRunDownloadsNothingAndOffersTheGameAtOnce) {
    manager->InitCrossAds(Entry(1, "Game One"));
    // Without this wait, DownloadsDone could be true before the download had begun, and the
    // restart would find nothing stored.
    ASSERT_TRUE(Until([this] { return requests.load() == 1; })) << "the download never reached the server";
    ASSERT_TRUE(DownloadsDone());
    Restart();

    // The stored total, record and video are enough for a show; the list has not been passed to
    // this launch yet.
    ShowIn(first);  // before any remote value
    EXPECT_EQ(Label(), "Game One");
    manager->InitCrossAds(Entry(1, "Game One"));
    // Ten frames give an unwanted download time to start. The one request counted below is from
    // the first launch.
    Frame(10);
    EXPECT_EQ(manager->DownloadsRunning(), 0);
    EXPECT_EQ(requests.load(), 1);
    EXPECT_FALSE(LoggedStarting("Downloading..."));
}

TEST_F(CrossAdsTest, ANewGameAtAPositionWaitsForItsCompleteVideo) {
    manager->InitCrossAds(Entry(1, "Game One"));
    ASSERT_TRUE(Until([this] { return requests.load() == 1; })) << "the download never reached the server";
    ASSERT_TRUE(DownloadsDone());
    Restart();

    heldGame = "5";
    manager->InitCrossAds(Entry(5, "Game Five"));
    // The second request is game 5's, one per launch. It is held, so the record at position 0
    // still names game 1 and that game stays on offer.
    ASSERT_TRUE(Until([this] { return requests.load() == 2; })) << "the download never reached the server";
    ShowIn(first);
    EXPECT_EQ(Label(), "Game One") << "game 5's video is not complete yet";
    EXPECT_TRUE(fs::exists(dataDir_ / "cache1.mp4"));

    release = true;
    ASSERT_TRUE(DownloadsDone());
    // The finished download overwrites the record at position 0, going from id 1 to id 5. From
    // here on a show finds the new game.
    EXPECT_EQ(CrossAdsInfo::FromJson(Stored(0))->id, 5);
    ShowIn(second);
    EXPECT_EQ(Label(), "Game Five");
    EXPECT_EQ(View()->parent(), second);
    EXPECT_TRUE(fs::exists(dataDir_ / "cache1.mp4")) << "a game no longer listed keeps its video on disk";
}

TEST_F(CrossAdsTest, AShorterOrEmptyListKeepsWhatStaysListed) {
    manager->InitCrossAds(Entry(1, "Game One") + ";" + Entry(2, "Game Two"));
    Frame();
    ASSERT_TRUE(DownloadsDone());
    ASSERT_EQ(store().GetInt("CROSS_ADS_TOTAL"), 2);
    Restart();

    manager->InitCrossAds(Entry(1, "Game One"));
    Frame();
    manager->InitCrossAds("");  // an empty value later changes nothing
    Frame();
    // The total limits which positions are offered. Position 1 keeps its record and its file, but
    // with a total of 1 only position 0 counts.
    EXPECT_EQ(store().GetInt("CROSS_ADS_TOTAL"), 1);
    EXPECT_EQ(CrossAdsInfo::FromJson(Stored(1))->id, 2) << "the old position stays in storage";
    EXPECT_TRUE(fs::exists(dataDir_ / "cache2.mp4"));
    // One show of game 1 would not rule out that game 2 can still be picked, so the show is
    // repeated, switching containers each time.
    for (int i = 0; i < 8; ++i) {
        ShowIn(i % 2 ? first : second);
        EXPECT_EQ(Label(), "Game One") << "game 2 is past the list's end";
    }
}

TEST_F(CrossAdsTest, ADownloadErrorWritesNothing) {
    manager->maxVideoMegabytes = 1;
    struct Case {
        const char* name;
        std::string url;
    } cases[] = {
        {"missing page", Url("/missing")},
        {"connection cut midway", Url("/cut")},
        {"nobody listening", "http://127.0.0.1:1/video"},
        {"not http", "file:///etc/hostname"},
    };
    // The cases cover an error status, a body shorter than announced, a refused connection and an
    // address that isn't http. They all use id 2 at position 0, so leftovers of one case would
    // also be noticed in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Clear();
        manager->InitCrossAds("2-" + c.url + "-https://store.example/2-Two");
        Frame();
        ASSERT_TRUE(DownloadsDone());
        EXPECT_TRUE(LoggedStarting("Download Error: "));
        EXPECT_FALSE(Logged("Completed Download!"));
        EXPECT_EQ(Stored(0), "");
        EXPECT_FALSE(fs::exists(dataDir_ / "cache2.mp4"));
        // Looks for the name anywhere in each file name, so a partial download left under a
        // temporary name is found as well.
        for (const auto& f : fs::directory_iterator(dataDir_))
            EXPECT_EQ(f.path().filename().string().find("cache2"), std::string::npos) << f.path();
    }
}

TEST_F(CrossAdsTest, AStoredInfoThatDoesNotParseIsEmptyAndDownloadedAgain) {
    // Only the record is bad: the total says one game and its complete video is on disk. This
    // shows that the file alone doesn't make a position count as filled.
    store().SetString("CROSS_ADS_INFO0", "{not a record");
    store().SetInt("CROSS_ADS_TOTAL", 1);
    std::ofstream(dataDir_ / "cache1.mp4", std::ios::binary) << Clip();
    ShowIn(first);
    EXPECT_TRUE(Logged("Can't load Cross Ads Info"));
    EXPECT_FALSE(ViewFrame()->activeSelf()) << "the position counts as empty";

    manager->InitCrossAds(Entry(1, "Game One"));
    Frame();
    ASSERT_TRUE(DownloadsDone());
    // The video was already on disk, yet it is fetched again, because a position needs both a
    // readable record and its file.
    EXPECT_EQ(requests.load(), 1);
    EXPECT_EQ(CrossAdsInfo::FromJson(Stored(0))->id, 1);
}

TEST_F(CrossAdsTest, AVideoDeletedOutsideTheGameIsNotOffered) {
    manager->InitCrossAds(Entry(1, "Game One"));
    Frame();
    ASSERT_TRUE(DownloadsDone());
    // The record stays in the store, so the show has to look at the disk as well. Otherwise it
    // would offer a game whose video can't be played.
    fs::remove(dataDir_ / "cache1.mp4");
    ShowIn(first);
    EXPECT_FALSE(ViewFrame()->activeSelf());
    manager->InitCrossAds(Entry(1, "Game One"));
    Frame();
    ASSERT_TRUE(DownloadsDone());
    EXPECT_EQ(requests.load(), 2) << "the next list update fetches it again";
}

TEST_F(CrossAdsTest, TheTapOpensTheStorePageOrAsksForTheNetwork) {
    manager->InitCrossAds(Entry(1, "Game One") + ";2-" + Url("/video/2") + "-javascript:alert(1)-Game Two");
    Frame();
    ASSERT_TRUE(DownloadsDone());
    // Game 1 only: its store page is the one to open.
    store().DeleteKey("CROSS_ADS_INFO1");
    ShowIn(first);
    ASSERT_EQ(Label(), "Game One");
    // Press and release fall in separate frames, so the interface sees the pointer down and then
    // up on the ad's frame.
    auto tap = [this] {
        pointer->Press(ViewFrame()->GetComponent<engine::ui::RectTransform>()->ScreenCenter());
        Frame();
        pointer->Release();
        Frame();
    };
    // Offline, the tap changes the label and opens nothing. The ad itself stays up, and the same
    // view takes the next tap once the network is back.
    engine::Reachability::SetOverride(false);
    tap();
    EXPECT_EQ(Label(), "Connect Internet!");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(manager->videoPlayer->isPlaying()) << "the video keeps playing";

    engine::Reachability::SetOverride(true);
    tap();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/game1"});

    // A store address that is not http or https is never handed to the system.
    manager->input = CrossAdsInfo{2, "", "javascript:alert(1)", "Game Two"};
    // The earlier tap left its address here; without clearing, the check for nothing opened would
    // fail.
    opened.clear();
    tap();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(LoggedStarting("Refused to open 'javascript:alert(1)'"));
}

TEST_F(CrossAdsTest, HidingDuringTheDelayStillRevealsInsideTheHiddenView) {
    manager->InitCrossAds(Entry(1, "Game One"));
    Frame();
    ASSERT_TRUE(DownloadsDone());
    Bridge::Instance()->ShowCrossAds(&first->transform(), 1, 0.5f);
    Seconds(0.2f);
    Bridge::Instance()->HideCrossAds(&second->transform());  // whichever container: the one view hides
    EXPECT_FALSE(View()->activeSelf());
    // Together with the 0.2 s before the hide this makes 0.8 s, well past the 0.5 s delay. The
    // hide doesn't cancel the reveal: the frame becomes active by its own flag while its parent
    // view stays inactive, so nothing is visible.
    Seconds(0.6f);
    EXPECT_FALSE(View()->activeSelf());
    EXPECT_TRUE(ViewFrame()->activeSelf());
    EXPECT_TRUE(manager->objCrossAds->activeSelf());
    EXPECT_EQ(Label(), "Game One");
    EXPECT_TRUE(manager->videoPlayer->isPlaying());
    EXPECT_EQ(View()->parent(), first) << "a hide leaves the view under its last container";
}

TEST_F(CrossAdsTest, ShowingThroughTheBridgeScalesTheContainerAndRemovesItsImage) {
    ASSERT_NE(first->GetComponent<engine::ui::Image>(), nullptr);
    ShowIn(first, 0.8f);
    EXPECT_EQ(first->GetComponent<engine::ui::Image>(), nullptr);
    EXPECT_EQ(first->transform().localScale(), (engine::Vec3{0.8f, 0.8f, 0.8f}));
    // The screen has two children, and the first container starts at index 0. After the show it
    // must be at 2 - 1 = 1, the last place.
    EXPECT_EQ(first->transform().GetSiblingIndex(), static_cast<int>(first->parent()->children().size()) - 1)
        << "drawn over its siblings";
    ShowIn(first, 0.8f);  // no image left: straight on
    EXPECT_EQ(View()->parent(), first);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(CrossAdsTest, TheEventAndTheListCellShowAtTheirScale) {
    engine::SceneObject* holder = scene().CreateObject("Holder");
    auto* event = holder->AddComponent<KORVANE::CrossAdsEvent>();
    // The event refers to the container's rect, so one event can be pointed at another container
    // later, as happens below.
    event->container = second->GetComponent<engine::ui::RectTransform>()->ref<engine::ui::RectTransform>();
    event->ShowCrossAds();
    EXPECT_EQ(second->transform().localScale().x, 1.0f) << "no scale set: 1";
    EXPECT_EQ(View()->parent(), second);
    event->HideCrossAds();
    EXPECT_FALSE(View()->activeSelf());

    event->container = first->GetComponent<engine::ui::RectTransform>()->ref<engine::ui::RectTransform>();
    event->scale = 0.6f;
    auto* cell = scene().CreateObject("[Cross Ads]")->AddComponent<KORVANE::CrossAdsCellView>();
    // Set before the first frame, because the cell shows its ad then and needs the event by that
    // time.
    cell->crossAds = event->ref<KORVANE::CrossAdsEvent>();
    Frame();
    EXPECT_EQ(View()->parent(), first) << "the cell shows once before its first frame";
    EXPECT_FLOAT_EQ(first->transform().localScale().x, 0.6f);
    EXPECT_TRUE(View()->activeSelf());
}

}  // namespace
