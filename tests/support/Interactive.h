#pragma once
// A game driven one command at a time, for checks that act between commands:
// wait in real time for what its own threads do (downloads, fetches), or
// change the world it runs in (free space on its disk) while it runs.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/Wait.h"

namespace testsupport {

class Interactive {
public:
    explicit Interactive(const std::vector<std::string>& argv) : child_(SpawnProcess(argv)) {}
    ~Interactive() {
        if (child_.pid > 0) Quit();
    }
    // Sends one command and reads its answer (null when none comes in time).
    nlohmann::json Ask(const std::string& line) {
        const std::string text = line + "\n";
        if (write(child_.in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return nlohmann::json();
        const auto until = std::chrono::steady_clock::now() + kPatience;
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
        if (nl == std::string::npos) return nlohmann::json();
        const nlohmann::json answer = nlohmann::json::parse(out_.substr(0, nl), nullptr, false);
        out_.erase(0, nl + 1);
        if (answer.value("cmd", "") == "log")
            for (const nlohmann::json& l : answer["lines"]) lines_.push_back(l);
        return answer;
    }
    // Lets game time and real time pass until `times` log lines hold `part`; whether they came.
    bool WaitForLog(const std::string& part, int times = 1) {
        return WaitUntil([&] { return Count(part) >= times; }, [&] {
            Ask("wait 0.1");
            Ask("log");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
    }
    bool Logged(const std::string& part, const char* level = nullptr) const { return Count(part, level) > 0; }
    int Count(const std::string& part, const char* level = nullptr) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const nlohmann::json& l) {
            return (!level || l["level"] == level) && l["text"].get<std::string>().find(part) != std::string::npos;
        }));
    }
    // Quits in order; the exit status, or -1 for a game that had to be killed because it did not end.
    int Quit() {
        Ask("quit");
        close(child_.in);
        int status = 0;
        const bool ended = WaitUntil([&] { return waitpid(child_.pid, &status, WNOHANG) == child_.pid; });
        if (!ended) {
            kill(child_.pid, SIGKILL);
            waitpid(child_.pid, &status, 0);
        }
        for (int fd : {child_.out, child_.err}) close(fd);
        child_.pid = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    Spawned child_;
    std::string out_;
    std::vector<nlohmann::json> lines_;
};

}  // namespace testsupport
