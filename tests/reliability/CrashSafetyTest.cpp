// Crash safety: the headless game is killed with SIGKILL at random moments of
// a scripted session and started again on the same data folder each time.
// Every value whose setter had returned before the kill (its command's answer
// had been printed) must be there afterwards, and the store must open cleanly.
//
// A session is a list of steps; each step is a few automation commands and the
// values it promises once its last command has answered. Steps that buy items
// or claim rewards join `SessionSteps` as those screens land.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One automation command, and the stored value it promises once it has answered.
struct Command {
    std::string line;
    std::optional<std::pair<std::string, json>> promise;  // key -> {"type", "value"} as `prefs` answers
};

// A running game whose answers are read line by line until it is killed.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& script) {
        const testsupport::Spawned child = testsupport::SpawnProcess(argv);
        pid_ = child.pid;
        in_ = child.in;
        out_ = child.out;
        err_ = child.err;
        fcntl(out_, F_SETFL, O_NONBLOCK);
        fcntl(err_, F_SETFL, O_NONBLOCK);
        // The script fits the pipe; standard input stays open, so the game waits for more
        // once it is through instead of quitting in order.
        std::size_t written = 0;
        while (written < script.size()) {
            const ssize_t w = write(in_, script.data() + written, script.size() - written);
            if (w <= 0) break;
            written += static_cast<std::size_t>(w);
        }
    }
    ~Child() {
        if (pid_ > 0) Kill();
        for (int fd : {in_, out_, err_})
            if (fd >= 0) close(fd);
    }

    // Reads answers until `until` or until `answers` of them have come.
    void ReadUntil(std::chrono::steady_clock::time_point until, std::size_t answers) {
        while (lines_.size() < answers && std::chrono::steady_clock::now() < until && !exited_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
            poll(fds, 2, static_cast<int>(std::max<long long>(1, std::min<long long>(left.count(), 50))));
            Drain();
        }
    }
    void Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // What the game printed before it died is still in the pipe: those commands had finished.
        Drain();
    }
    const std::vector<json>& answers() const { return lines_; }
    const std::string& err() const { return errText_; }

private:
    void Drain() {
        char buf[65536];
        for (;;) {
            const ssize_t got = read(out_, buf, sizeof buf);
            if (got > 0) {
                partial_.append(buf, static_cast<std::size_t>(got));
                continue;
            }
            if (got == 0) exited_ = true;
            break;
        }
        for (;;) {
            const ssize_t got = read(err_, buf, sizeof buf);
            if (got <= 0) break;
            errText_.append(buf, static_cast<std::size_t>(got));
        }
        std::size_t nl;
        while ((nl = partial_.find('\n')) != std::string::npos) {
            const std::string line = partial_.substr(0, nl);
            partial_.erase(0, nl + 1);
            if (!line.empty()) lines_.push_back(json::parse(line, nullptr, false));
        }
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool exited_ = false;
    std::string partial_, errText_;
    std::vector<json> lines_;
};

std::vector<int> LevelsWithPlays() {
    std::vector<int> levels;
    for (int n = 1; n <= 50; ++n)
        if (fs::exists(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(n) + ".play"))
            levels.push_back(n);
    return levels;
}

std::vector<std::string> PlayLines(int level) {
    std::ifstream in(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(level) + ".play");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#') lines.push_back(line);
    }
    return lines;
}

Command Set(const std::string& key, int value) {
    return {"setpref " + key + " int " + std::to_string(value), std::pair{key, json{{"type", "int"}, {"value", value}}}};
}
Command SetText(const std::string& key, const std::string& value) {
    return {"setpref " + key + " string " + value, std::pair{key, json{{"type", "string"}, {"value", value}}}};
}

// The session of run `run`: writes of every kind between the steps that win a level.
std::vector<Command> SessionSteps(int run, int level, std::mt19937& random) {
    std::vector<Command> s;
    const std::string k = "crash." + std::to_string(run) + ".";
    int n = 0;
    s.push_back({"ads reward 2", std::nullopt});
    for (const std::string& line : PlayLines(level)) {
        s.push_back({line, std::nullopt});
        s.push_back(Set(k + std::to_string(n++), static_cast<int>(random() % 100000)));
    }
    for (int i = 0; i < 20; ++i) s.push_back(Set(k + std::to_string(n++), static_cast<int>(random() % 100000) - 50000));
    s.push_back(SetText(k + "text", "run " + std::to_string(run) + " played level " + std::to_string(level)));
    if (run % 3 == 0) s.push_back({"restart", std::nullopt});
    s.push_back({"frames 5", std::nullopt});
    for (int i = 0; i < 10; ++i) s.push_back(Set(k + std::to_string(n++), i));
    return s;
}

int KillCount() {
    if (const char* n = std::getenv("TAPSTORY_CRASH_KILLS")) return std::max(1, std::atoi(n));
    // CI keeps to a smaller sample; a local run takes the full two hundred.
    if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") return 40;
    return 200;
}

TEST(CrashSafety, EveryValueWhoseSetterReturnedSurvivesSigkillAtRandomMoments) {
    const std::string dataDir = testsupport::MakeTempDir("tapstory-crash");
    const std::vector<int> levels = LevelsWithPlays();
    ASSERT_FALSE(levels.empty());
    const unsigned seed = 20261223;
    std::mt19937 random(seed);
    std::map<std::string, json> mustHave;                    // answered before a kill
    std::map<std::string, json> mayHave;                     // sent, perhaps not done
    int killsDuringSession = 0, sessionsFinished = 0;
    double sessionSeconds = 0;                               // of the first, uninterrupted run
    const int kills = KillCount();

    auto checkPrefs = [&](const json& prefs, int run) {
        ASSERT_TRUE(prefs.is_object() && prefs.value("ok", false)) << "run " << run << ": " << prefs.dump();
        const json& values = prefs["values"];
        for (const auto& [key, want] : mustHave) {
            ASSERT_TRUE(values.contains(key)) << "run " << run << " (seed " << seed << "): lost " << key;
            ASSERT_EQ(values[key], want) << "run " << run << ": " << key;
        }
        for (const auto& [key, want] : mayHave) {
            if (values.contains(key)) {
                ASSERT_EQ(values[key], want) << "run " << run << ": half-written " << key;
            }
        }
        for (const auto& e : fs::directory_iterator(dataDir))
            ASSERT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos)
                << "run " << run << ": the store was found damaged and moved aside";
    };

    for (int run = 0; run <= kills; ++run) {
        const int level = levels[static_cast<std::size_t>(run) % levels.size()];
        std::vector<Command> session = {{"prefs", std::nullopt}};
        for (auto& c : SessionSteps(run, level, random)) session.push_back(std::move(c));
        std::string script;
        for (const auto& c : session) script += c.line + "\n";
        for (const auto& c : session)
            if (c.promise) mayHave[c.promise->first] = c.promise->second;

        Child game({TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir, "--level",
                    std::to_string(level), "--seed", std::to_string(run)},
                   script);
        const auto start = std::chrono::steady_clock::now();
        if (run == 0) {
            game.ReadUntil(start + std::chrono::seconds(120), session.size());
            sessionSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ASSERT_EQ(game.answers().size(), session.size()) << game.err();
        } else {
            // A random moment of the session: after a random number of answers (none: during the
            // launch), up to a few milliseconds into whatever runs next.
            const auto answered = std::uniform_int_distribution<std::size_t>(0, session.size() - 1)(random);
            game.ReadUntil(start + std::chrono::seconds(60), answered);
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        }
        if (game.answers().size() < session.size()) ++killsDuringSession;
        else ++sessionsFinished;
        game.Kill();

        const auto& answers = game.answers();
        if (!answers.empty()) checkPrefs(answers[0], run);
        if (HasFatalFailure()) return;
        for (std::size_t i = 0; i < answers.size() && i < session.size(); ++i) {
            ASSERT_TRUE(answers[i].is_object()) << "run " << run << ": answer " << i << " is no JSON";
            ASSERT_EQ(answers[i].value("cmd", ""), session[i].line.substr(0, session[i].line.find(' ')));
            if (const auto& p = session[i].promise) {
                ASSERT_TRUE(answers[i].value("ok", false)) << session[i].line << ": " << answers[i].dump();
                mustHave[p->first] = p->second;
                mayHave.erase(p->first);
            }
        }
        EXPECT_EQ(game.err().find("could not be opened"), std::string::npos) << "run " << run << ":\n" << game.err();
    }

    // A last, clean launch: everything answered is there and the game quits in order.
    auto last = testsupport::RunProcess({TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir},
                                        "prefs\nquit\n");
    EXPECT_EQ(last.exitCode, 0) << last.err;
    const auto lines = testsupport::JsonLines(last.out);
    ASSERT_FALSE(lines.empty());
    checkPrefs(lines[0], kills + 1);
    // The test's own aim: a fair share of the kills cut a session short (the rest land
    // just after its last answer, which checks a clean quit just as well).
    EXPECT_GT(killsDuringSession, kills / 4) << "a fair share of the kills should land inside the session";
    std::cout << "[ crash    ] " << kills << " kills (" << killsDuringSession << " inside the session, " << sessionsFinished
              << " after it), " << mustHave.size() << " values checked; session " << sessionSeconds << " s, seed "
              << seed << "\n";
    fs::remove_all(dataDir);
}

}  // namespace
