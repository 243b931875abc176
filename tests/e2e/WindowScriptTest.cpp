// A script piped into the windowed game: while the other program has not sent
// its next line, the window goes on playing.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/support/Process.h"

using nlohmann::json;

namespace {

// One line of the child's output, or "" when none came before the deadline.
std::string ReadLine(int fd, std::string& buffered, std::chrono::seconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        if (auto nl = buffered.find('\n'); nl != std::string::npos) {
            std::string line = buffered.substr(0, nl);
            buffered.erase(0, nl + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return "";
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return "";
        buffered.append(chunk, static_cast<std::size_t>(n));
    }
}

void Send(int fd, const std::string& s) { ASSERT_EQ(write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size())); }

// The running game; standard error is drained as it comes, so the game never
// waits on a full pipe. A test that stops early still ends the child.
struct Game {
    explicit Game(const std::vector<std::string>& argv) : child(testsupport::SpawnProcess(argv)) {
        drain = std::thread([this] {
            char chunk[4096];
            for (ssize_t n; (n = read(child.err, chunk, sizeof chunk)) > 0;)
                err.append(chunk, static_cast<std::size_t>(n));
        });
    }
    // The exit status after standard input closes.
    int Finish() {
        close(child.in);
        child.in = -1;
        int status = 0;
        waitpid(child.pid, &status, 0);
        child.pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~Game() {
        if (child.pid > 0) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, nullptr, 0);
        }
        if (child.in >= 0) close(child.in);
        drain.join();
        close(child.out);
        close(child.err);
    }
    testsupport::Spawned child;
    std::thread drain;
    std::string err;
};

}  // namespace

TEST(WindowScript, TheGamePlaysOnWhileThePipedScriptIsSilent) {
    const char* xvfb = "/usr/bin/xvfb-run";
    if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "no xvfb-run on this machine";
    // The X and GL libraries keep memory to the end of the process; that is theirs, not ours.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::string dataDir = testsupport::MakeTempDir("tapstory-window");
    Game game({xvfb, "-a", TAPSTORY_BINARY, "--script", "-", "--data-dir", dataDir});
    ASSERT_GT(game.child.pid, 0);
    const auto& child = game.child;
    std::string out;
    // One `state` at a time, the next only after the answer: in between the
    // script says nothing, which used to hold the window on frame 0 for good.
    long frame = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (frame == 0 && std::chrono::steady_clock::now() < deadline) {
        Send(child.in, "state\n");
        const std::string line = ReadLine(child.out, out, std::chrono::seconds(120));
        ASSERT_FALSE(line.empty()) << "no answer to state";
        const json state = json::parse(line, nullptr, false);
        ASSERT_TRUE(state.value("ok", false)) << line;
        frame = state.value("frame", 0L);
        if (frame == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(frame, 0) << "the window stood still while waiting for the script";

    // The frames passed in the window, not in a headless fallback.
    Send(child.in, "log\n");
    const json log = json::parse(ReadLine(child.out, out, std::chrono::seconds(60)), nullptr, false);
    bool windowed = false;
    for (const auto& l : log.value("lines", json::array()))
        windowed = windowed || l.value("text", "").rfind("Window open:", 0) == 0;
    EXPECT_TRUE(windowed) << log;

    Send(child.in, "quit\n");
    EXPECT_EQ(game.Finish(), 0) << game.err;
    std::filesystem::remove_all(dataDir);
}
