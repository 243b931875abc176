// Downloads from a server on 127.0.0.1 that this test runs: success, timeout,
// a missing page, a cut connection, a body over the cap. A failed download
// leaves neither a file under the final name nor a temporary one.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/net/HttpClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;

namespace {

// Runs an HTTP server on its own thread and drives the engine's HTTP client against it. SetUp
// registers one route per outcome and then starts serving; tests build addresses with Url, and
// most pass them to Download, which steps engine frames until the completion arrives. Files and
// Read then show what the transfer left in a temporary directory made for that test. The stopping
// flag is shared with the server's threads and has to be set before the server is stopped.
class HttpClientTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = testsupport::MakeTempDir("tapstory-http");
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("the whole body", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Answers only once the test is over, so a request to it ends by its own timeout or not at all.
            while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Promises 100000 bytes, sends 4000, then drops the connection.
            res.set_content_provider(100000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // Offsets 0, 1000, 2000 and 3000 each send a chunk; the
                                         // call at 4000 returns false, which makes the server give
                                         // up the response.
                                         if (offset >= 4000) return false;
                                         const std::string chunk(1000, 'x');
                                         sink.write(chunk.data(), chunk.size());
                                         return true;
                                     });
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(50000, 'b'), "application/octet-stream");
        });
        // The first address is plain http, so a check of the requested address alone would let
        // this through; the refusal has to come while the redirect is followed.
        server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        port = testsupport::ServeLocally(server, thread);
        // A fatal failure here makes gtest skip the test body, so no test runs against port 0;
        // TearDown still runs.
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        // Must come before StopServing: a /slow handler loops until it sees this flag, so a stop
        // that waits for running handlers would not finish.
        stopping = true;
        testsupport::StopServing(server, thread);
        EngineTest::TearDown();
        fs::remove_all(dir);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Starts a download and steps frames until its completion arrives on the main thread.
    engine::HttpResult Download(engine::HttpRequest request) {
        engine::HttpClient client;
        std::optional<engine::HttpResult> result;
        client.Get(std::move(request), [&](const engine::HttpResult& r) { result = r; });
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. If the wait fails, the caller gets a default result instead of reading an empty
        // optional.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return result.has_value(); }, [&] { Frame(); })) << "no completion";
        return result.value_or(engine::HttpResult{});
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no set order, so names are sorted to compare equal to a fixed
        // list.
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
    // Atomic because the test's thread writes it while server threads poll it.
    std::atomic<bool> stopping{false};
    int port = 0;
    std::string dir;
};

TEST_F(HttpClientTest, ADownloadLandsUnderItsNameAndReportsOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    engine::HttpClient client;
    bool onMain = false;
    std::optional<engine::HttpResult> result;
    client.Get({Url("/ok"), fs::path(dir) / "cache1.mp4"}, [&](const engine::HttpResult& r) {
        onMain = std::this_thread::get_id() == mainId;
        result = r;
    });
    // No frame has been stepped since Get, so the request still counts; it leaves the count once
    // its completion has been delivered.
    EXPECT_EQ(client.InFlight(), 1u);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return result.has_value(); }, [&] { Frame(); })) << "no completion";
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->bytes, 14u);
    EXPECT_EQ(Read(fs::path(dir) / "cache1.mp4"), "the whole body");
    // The whole listing is compared, so a leftover temporary file would show up as a second name.
    EXPECT_EQ(Files(), std::vector<std::string>{"cache1.mp4"});
    EXPECT_EQ(client.InFlight(), 0u);
}

// libcurl and its TLS libraries are opened by the first transfer, not by making a client.
// (ctest runs each test in a process of its own; a whole-binary run may have fetched already.)
TEST_F(HttpClientTest, LibcurlIsOpenedByTheFirstTransfer) {
    if (testsupport::IsLibraryMapped("libcurl")) GTEST_SKIP() << "a transfer ran earlier in this process";
    { engine::HttpClient idle; }
    EXPECT_FALSE(testsupport::IsLibraryMapped("libcurl"));
    auto r = Download({Url("/ok")});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(testsupport::IsLibraryMapped("libcurl"));
}

TEST_F(HttpClientTest, AnInMemoryRequestKeepsTheBody) {
    // With no destination path given, the body comes back in the result and the directory stays
    // empty.
    auto r = Download({Url("/ok")});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "the whole body");
    EXPECT_TRUE(Files().empty());
}

struct FailureCase {
    const char* name;
    const char* path;
    double timeout;
    std::uint64_t maxBytes;
    // A part of the expected error text, matched with find.
    const char* errorHas;
};

class HttpFailures : public HttpClientTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailures, LeaveNoPartialFileAndKeepAnOlderOne) {
    const auto& c = GetParam();
    const fs::path dest = fs::path(dir) / "video.mp4";
    { std::ofstream(dest) << "the older video"; }
    engine::HttpRequest request{Url(c.path), dest};
    request.timeoutSeconds = c.timeout;
    request.maxBytes = c.maxBytes;
    // Passed as a copy, since the same request is sent again below once the older file is gone.
    auto r = Download(request);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    EXPECT_EQ(Read(dest), "the older video");
    EXPECT_EQ(Files(), std::vector<std::string>{"video.mp4"}) << "a temporary file was left behind";
    // And with no older file, nothing at all appears.
    fs::remove(dest);
    r = Download(request);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Files().empty());
}

// Each row trips just one limit. The 1 << 20 cap (1048576 bytes) is above the 100000 that /cut
// promises, so that case fails by the lost connection, while /big's 50000 bytes exceed its cap of
// 1000. "rotocol" leaves out the first letter so that either case of it matches.
INSTANTIATE_TEST_SUITE_P(Cases, HttpFailures,
                         testing::Values(FailureCase{"timeout", "/slow", 0.3, 1 << 20, "Timeout"},
                                         FailureCase{"missing", "/missing", 10, 1 << 20, "HTTP 404"},
                                         FailureCase{"cut", "/cut", 10, 1 << 20, "partial"},
                                         FailureCase{"tooLarge", "/big", 10, 1000, "larger than 1000 bytes"},
                                         FailureCase{"redirectOutOfHttp", "/moved", 10, 1 << 20, "rotocol"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched) {
    // Perform hands its result straight back, so no client or frame stepping is needed.
    auto r = engine::HttpClient::Perform({"file:///etc/hostname", fs::path(dir) / "x"});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(HttpClientTest, AClientDestroyedMidDownloadNeverCallsBack) {
    bool called = false;
    {
        engine::HttpClient client;
        client.Get({Url("/slow"), fs::path(dir) / "late.bin"}, [&](const engine::HttpResult&) { called = true; });
        // Gives the transfer time to start, so the destructor meets it under way; /slow cannot
        // answer before TearDown.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }  // aborts and joins
    // Completions arrive while frames are stepped, so one still queued after the client's end
    // would set called here.
    Frame(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Files().empty());
}

}  // namespace
