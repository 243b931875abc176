#pragma once
// Reads an automation script on a thread of its own, so that a window keeps
// drawing and taking input while the next line has not arrived (a script
// piped in by another program that is still thinking). The main thread takes
// the lines one at a time, at a frame boundary.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace app {

class ScriptReader {
public:
    // Reads `fd` to its end. A regular file never keeps the reader waiting, so
    // for one `Take` waits for the next line: a script from a file runs its
    // commands back to back, as it always has. Closes `fd` unless it is
    // standard input.
    explicit ScriptReader(int fd);
    // Stops the thread, even while the writer keeps its end of the pipe open.
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    enum class Next { Line, NotYet, Ended };
    // The next whole line (without its newline) into `line`, or why there is none.
    Next Take(std::string& line);

private:
    void Read();
    void Push(std::string line);
    void End();

    int fd_;
    bool file_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> lines_;
    bool ended_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace app
