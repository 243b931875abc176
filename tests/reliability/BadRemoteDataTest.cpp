// Remote data the game cannot use, against the real binary and a server on
// 127.0.0.1 that this test runs: a remote configuration larger than a fetch
// takes or one that stalls, and house ads whose video is no video, is larger
// than a download takes, or whose entry is very long. The game logs why, keeps
// its defaults, stores nothing half-made, and quits in order without waiting
// for the server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/support/BinaryFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A game driven one command at a time, for checks that wait in real time for
// what its own threads do (downloads, fetches).
class Interactive {
public:
    explicit Interactive(const std::vector<std::string>& argv) : child_(testsupport::SpawnProcess(argv)) {}
    ~Interactive() {
        if (child_.pid > 0) Quit();
    }
    // Sends one command and reads its answer (null when none comes in time).
    json Ask(const std::string& line) {
        const std::string text = line + "\n";
        if (write(child_.in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return json();
        const auto until = std::chrono::steady_clock::now() + testsupport::kPatience;
        std::size_t nl;
        while ((nl = out_.find('\n')) == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd fds[2] = {{child_.out, POLLIN, 0}, {child_.err, POLLIN, 0}};
            poll(fds, 2, 100);
            char buf[65536];
            // Standard error is read too, so the game never blocks on a full pipe.
            if (fds[1].revents & POLLIN) (void)!read(child_.err, buf, sizeof buf);
            if (fds[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t got = read(child_.out, buf, sizeof buf);
                if (got <= 0) break;
                out_.append(buf, static_cast<std::size_t>(got));
            }
        }
        if (nl == std::string::npos) return json();
        const json answer = json::parse(out_.substr(0, nl), nullptr, false);
        out_.erase(0, nl + 1);
        if (answer.value("cmd", "") == "log")
            for (const json& l : answer["lines"]) lines_.push_back(l);
        return answer;
    }
    // Lets game time and real time pass until `times` log lines hold `part`; whether they came.
    bool WaitForLog(const std::string& part, int times = 1) {
        return testsupport::WaitUntil([&] { return Count(part) >= times; }, [&] {
            Ask("wait 0.1");
            Ask("log");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
    }
    bool Logged(const std::string& part, const char* level = nullptr) const { return Count(part, level) > 0; }
    int Count(const std::string& part, const char* level = nullptr) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const json& l) {
            return (!level || l["level"] == level) && l["text"].get<std::string>().find(part) != std::string::npos;
        }));
    }
    // Quits in order; the exit status, or -1 for a game that had to be killed because it did not end.
    int Quit() {
        Ask("quit");
        close(child_.in);
        int status = 0;
        const bool ended = testsupport::WaitUntil([&] { return waitpid(child_.pid, &status, WNOHANG) == child_.pid; });
        if (!ended) {
            kill(child_.pid, SIGKILL);
            waitpid(child_.pid, &status, 0);
        }
        for (int fd : {child_.out, child_.err}) close(fd);
        child_.pid = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    testsupport::Spawned child_;
    std::string out_;
    std::vector<json> lines_;
};

class BadRemoteData : public testsupport::BinaryTest {
protected:
    void SetUp() override {
        BinaryTest::SetUp();
        // Two megabytes of remote values: more than a fetch takes.
        server.Get("/remote/big.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"ad_timeout\": \"25\", \"pad\": \"" + std::string(2 << 20, 'x') + "\"}", "application/json");
        });
        // The start of an answer, then nothing until the test ends.
        server.Get("/remote/stall.json", [this](const httplib::Request&, httplib::Response& res) {
            ++stalledFetches;
            res.set_chunked_content_provider("application/json", [this](std::size_t, httplib::DataSink& sink) {
                sink.write("{\"ad_timeout\": ", 15);
                while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return false;
            });
        });
        server.Get(R"(/video/text\d\.mp4)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>this is not a video</html>\n", "video/mp4");
        });
        // Beyond the 32 MB a house-ad video may take.
        server.Get("/video/big.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(33u << 20, 'v'), "video/mp4");
        });
        port = testsupport::ServeLocally(server, thread);
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        stopping = true;
        testsupport::StopServing(server, thread);
        BinaryTest::TearDown();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Settings of the simulated services whose remote values come from `path` of this server. A fetch
    // may take a day, so only the game can end one before the server does.
    std::string SdkConfig(const std::string& path) const {
        const std::string file = dataDir + "/sdk.json";
        std::ofstream(file) << json{{"remoteConfig", {{"url", Url(path)}, {"fetchTimeout", 86400}}}}.dump();
        return file;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> stalledFetches{0};
};

TEST_F(BadRemoteData, ARemoteConfigurationTooLargeOrStalledKeepsTheDefaultsAndTheGameQuitsAtOnce) {
    for (const char* path : {"/remote/big.json", "/remote/stall.json"}) {
        SCOPED_TRACE(path);
        const bool stalls = std::string(path) == "/remote/stall.json";
        Interactive game({TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir, "--sdk-config",
                          SdkConfig(path)});
        EXPECT_EQ(game.Ask("setpref FirstOpenKey int 0")["ok"], true);
        if (stalls) {
            // The fetch hangs on its own thread; the game plays on meanwhile.
            ASSERT_TRUE(testsupport::WaitUntil([&] { return stalledFetches > 0; },
                                               [&] { EXPECT_EQ(game.Ask("wait 0.1")["ok"], true); }))
                << "the fetch never reached the server";
            for (int i = 0; i < 20; ++i) EXPECT_EQ(game.Ask("wait 0.5")["ok"], true);
        } else {
            EXPECT_TRUE(game.WaitForLog("Fetch encountered an error."));
        }
        EXPECT_EQ(game.Ask("state")["ok"], true);
        game.Ask("log");
        EXPECT_FALSE(game.Logged("Remote data loaded and ready")) << "nothing was applied";
        // The server holds a stalled fetch until the test ends and the fetch itself would wait a day,
        // so a game that ends at all has cut it short.
        EXPECT_EQ(game.Quit(), 0) << "quitting waited for the server";
    }
}

TEST_F(BadRemoteData, HouseAdsThatAreNoVideoTooLargeOrVeryLongLeaveNothingHalfMade) {
    const std::string longName(100'000, 'n');
    const std::string longId(5'000, '9');
    const std::string list = "1-" + Url("/video/text1.mp4") + "-https://store.example/1-Not a video;2-" +
                             Url("/video/big.mp4") + "-https://store.example/2-Too large;3-" + Url("/video/text3.mp4") +
                             "-https://store.example/3-" + longName + ";" + longId + "-" + Url("/video/text1.mp4") +
                             "-https://store.example/4-Long id";
    Interactive game({TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir});
    EXPECT_EQ(game.Ask("setpref FirstOpenKey int 0")["ok"], true);
    // The list arrives with the first fetch and the three downloads run.
    EXPECT_EQ(game.Ask("remote ad_inhouse " + list)["ok"], true);
    EXPECT_TRUE(game.WaitForLog("larger than")) << "the video beyond the cap is refused";
    EXPECT_TRUE(game.Logged("its id is not a number", "warning")) << "the entry with the long id";
    EXPECT_TRUE(game.WaitForLog("Completed Download!", 2));
    const json prefs = game.Ask("prefs")["values"];
    // Games 1 and 3 were downloaded (their files are there, whatever is in them); game 2 was refused whole.
    EXPECT_EQ(prefs.value("CROSS_ADS_TOTAL", json())["value"], 3);
    std::set<int> stored;
    for (int i = 0; i < 3; ++i) {
        const std::string key = "CROSS_ADS_INFO" + std::to_string(i);
        if (!prefs.contains(key)) continue;
        const json info = json::parse(prefs[key]["value"].get<std::string>(), nullptr, false);
        ASSERT_TRUE(info.is_object()) << key;
        stored.insert(info.value("id", 0));
        if (info.value("id", 0) == 3) {
            EXPECT_EQ(info.value("gameName", ""), longName) << "a very long name is kept whole";
        }
    }
    EXPECT_EQ(stored, (std::set<int>{1, 3}));
    for (const auto& e : fs::directory_iterator(dataDir)) {
        const std::string f = e.path().filename().string();
        EXPECT_EQ(f.find("cache2"), std::string::npos) << "nothing of the refused video stays: " << f;
    }
    // A later launch's menu offers a house ad whose file is no video: an error, and the game goes on.
    EXPECT_EQ(game.Ask("restart")["ok"], true);
    EXPECT_EQ(game.Ask("wait 8")["ok"], true);
    EXPECT_TRUE(game.WaitForLog("cannot be played"));
    EXPECT_EQ(game.Ask("state")["ok"], true);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
