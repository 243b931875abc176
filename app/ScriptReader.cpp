/*
 * Reads lines from a descriptor on a thread of its own and queues them for Take, so that a slow
 * pipe or terminal does not hold up the caller. The queue and the ended mark are shared under one
 * mutex; Push and End wake a waiting Take.
 */
#include "app/ScriptReader.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace app {

ScriptReader::ScriptReader(int fd) : fd_(fd) {
    struct stat st {};
    file_ = fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    thread_ = std::thread([this] { Read(); });
}

ScriptReader::~ScriptReader() {
    stop_ = true;
    // The thread must be finished before the descriptor it polls is closed.
    thread_.join();
    if (fd_ != STDIN_FILENO) close(fd_);
}

ScriptReader::Next ScriptReader::Take(std::string& line) {
    std::unique_lock lock(mutex_);
    // For a regular file Take waits for a line or the end, so it does not answer NotYet there.
    // Lines still queued are handed out before Ended.
    if (file_) arrived_.wait(lock, [&] { return !lines_.empty() || ended_; });
    if (!lines_.empty()) {
        line = std::move(lines_.front());
        lines_.pop_front();
        return Next::Line;
    }
    return ended_ ? Next::Ended : Next::NotYet;
}

void ScriptReader::Push(std::string line) {
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    arrived_.notify_all();
}

void ScriptReader::End() {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    arrived_.notify_all();
}

void ScriptReader::Read() {
    // poll with a short timeout, so that the destructor is heard even when no
    // line ever comes; a blocking read could not be told to stop.
    constexpr int kPollMs = 50;
    std::string pending;
    char buffer[4096];
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = poll(&p, 1, kPollMs);
        if (ready < 0 && errno != EINTR) {
            engine::Log::Error(std::string("The script cannot be read: ") + std::strerror(errno));
            break;
        }
        if (ready <= 0) continue;
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            engine::Log::Error(std::string("The script cannot be read: ") + std::strerror(errno));
            break;
        }
        if (n == 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        // One read can hold several lines or part of one; the unfinished rest stays in pending for
        // the next read.
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            Push(pending.substr(0, nl));
            pending.erase(0, nl + 1);
        }
    }
    // A last line without its newline still counts, as getline reads it.
    if (!pending.empty() && !stop_) Push(std::move(pending));
    // Reached after read errors too; otherwise a Take waiting on a file would not wake.
    End();
}

}  // namespace app
