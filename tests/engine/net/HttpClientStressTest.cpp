// Downloads under load, and servers that misbehave. Eight threads start a
// thousand downloads between them from a server on 127.0.0.1 (each download is
// a thread and a connection of its own, so the count stays well below the
// queues' tests), while the main thread runs frames; every completion arrives
// once, on the main thread, and no temporary file is left. Built into the
// ThreadSanitizer run.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <thread>

#include "engine/net/HttpClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;

namespace {

class HttpLoad : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = testsupport::MakeTempDir("tapstory-http-load");
        server.Get("/video", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'v'), "video/mp4");
        });
        // More than any cap a test sets, sent in chunks with no length announced.
        server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= (8u << 20)) {
                    sink.done();
                    return true;
                }
                const std::string chunk(16384, 'e');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Sends the start of the body, then stalls until the test ends.
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100000, "video/mp4", [this](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) {
                    const std::string chunk(2000, 's');
                    return sink.write(chunk.data(), chunk.size());
                }
                while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return false;
            });
        });
        server.new_task_queue = [] { return new httplib::ThreadPool(16); };
        port = testsupport::ServeLocally(server, thread);
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        stopping = true;
        testsupport::StopServing(server, thread);
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    engine::HttpResult Download(engine::HttpRequest request) {
        engine::HttpClient client;
        std::optional<engine::HttpResult> result;
        client.Get(std::move(request), [&](const engine::HttpResult& r) { result = r; });
        EXPECT_TRUE(testsupport::WaitUntil([&] { return result.has_value(); }, [&] { Frame(); })) << "no completion";
        return result.value_or(engine::HttpResult{});
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    int port = 0;
    std::string dir;
};

TEST_F(HttpLoad, EightThreadsStartingAThousandDownloadsGetEveryCompletionOnceOnTheMainThread) {
    constexpr int kThreads = 8, kEach = 1000 / kThreads, kInFlightPerThread = 4;
    engine::HttpClient client;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::vector<int>> completions(kThreads, std::vector<int>(kEach, 0));  // main thread only
    std::atomic<int> inFlight[kThreads] = {};
    std::atomic<int> started{0};
    std::atomic<bool> abandon{false};  // the completions stopped coming: the threads give up
    bool allOnMain = true;
    int okFiles = 0, failures = 0;
    std::latch go(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            go.arrive_and_wait();
            for (int i = 0; i < kEach && !abandon.load(); ++i) {
                while (inFlight[t].load() >= kInFlightPerThread && !abandon.load())
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                ++inFlight[t];
                engine::HttpRequest request;
                // Four files per thread, replaced over and over; every tenth request misses.
                request.url = Url(i % 10 == 9 ? "/missing" : "/video");
                request.destination = fs::path(dir) / ("t" + std::to_string(t) + "-" + std::to_string(i % 4) + ".mp4");
                client.Get(std::move(request), [&, t, i](const engine::HttpResult& r) {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                    ++completions[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
                    (r.ok ? okFiles : failures)++;
                    --inFlight[t];
                });
                ++started;
            }
        });
    go.arrive_and_wait();
    const bool allCame = testsupport::WaitUntil([&] { return okFiles + failures == kThreads * kEach; },
                                                [&] { Frame(); }, 2 * testsupport::kPatience);
    abandon = true;
    for (auto& th : threads) th.join();
    Frame();

    ASSERT_TRUE(allCame) << okFiles + failures << " of " << kThreads * kEach << " completions came";
    ASSERT_EQ(started.load(), kThreads * kEach);
    EXPECT_EQ(failures, kThreads * (kEach / 10));
    EXPECT_TRUE(allOnMain);
    for (const auto& perThread : completions)
        for (int c : perThread) ASSERT_EQ(c, 1) << "a completion ran twice or never";
    EXPECT_EQ(client.InFlight(), 0u);
    const auto files = Files();
    EXPECT_EQ(files.size(), std::size_t(kThreads) * 4) << "only the final names, no temporary files";
    for (const auto& f : files) EXPECT_EQ(Read(fs::path(dir) / f), std::string(4096, 'v')) << f;
}

TEST_F(HttpLoad, ABodyBeyondTheCapWithNoLengthAnnouncedIsCutAndLeavesNothing) {
    // The older file is written and closed before the download starts, so its text shows whether a
    // failed download touched it.
    const fs::path dest = fs::path(dir) / "video.mp4";
    { std::ofstream(dest) << "the older video"; }
    engine::HttpRequest request{Url("/endless"), dest};
    // Six chunks make 98304 bytes and a seventh would pass the cap, so the cut has to come while
    // the body is arriving.
    request.maxBytes = 100'000;
    const auto r = Download(request);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("larger than 100000 bytes"), std::string::npos) << r.error;
    EXPECT_LE(r.bytes, 100'000u) << "no more than the cap was kept";
    EXPECT_EQ(Read(dest), "the older video");
    EXPECT_EQ(Files(), std::vector<std::string>{"video.mp4"});
}

TEST_F(HttpLoad, AServerThatStallsMidBodyTimesOutAndLeavesNothing) {
    const fs::path dest = fs::path(dir) / "video.mp4";
    { std::ofstream(dest) << "the older video"; }
    engine::HttpRequest request{Url("/stall"), dest};
    request.timeoutSeconds = 0.5;
    // The server holds the body until the test ends, so any completion at all is the timeout cutting it.
    const auto r = Download(request);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Timeout"), std::string::npos) << r.error;
    EXPECT_EQ(Read(dest), "the older video");
    EXPECT_EQ(Files(), std::vector<std::string>{"video.mp4"});
    // The same through the in-memory path: no half body handed on.
    engine::HttpRequest memory{Url("/stall")};
    memory.timeoutSeconds = 0.5;
    const auto m = Download(memory);
    EXPECT_FALSE(m.ok);
    EXPECT_TRUE(m.body.empty());
}

}  // namespace
