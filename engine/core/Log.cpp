/*
 * Keeps log lines in one store shared by the whole process, with one mutex around every access, so
 * threads may write and read at the same time. Readers get copies, which stay valid when old lines
 * are dropped.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    std::size_t unread = 0;  // how many of the newest lines `TakeNew` has not returned yet
    // Indexed by the numeric value of LogLevel, so a new level needs a larger array and a reset in
    // Clear.
    std::size_t counts[3] = {0, 0, 0};
    bool echo = true;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "debug";
}

void Log::Write(LogLevel level, std::string text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    // Counts include lines dropped since: after 20001 debug lines the count is 20001, with 20000
    // lines held.
    s.counts[static_cast<int>(level)]++;
    s.lines.push_back({level, std::move(text)});
    s.unread = std::min(s.unread + 1, kMaxLines);
    while (s.lines.size() > kMaxLines) s.lines.pop_front();
}

std::vector<LogLine> Log::TakeNew() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Unread lines are the newest ones, so with 10 held and 3 unread the copy starts at index 7.
    std::vector<LogLine> out(s.lines.end() - static_cast<std::ptrdiff_t>(std::min(s.unread, s.lines.size())),
                             s.lines.end());
    s.unread = 0;
    return out;
}

std::vector<LogLine> Log::All() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

std::size_t Log::CountAt(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.counts[static_cast<int>(level)];
}

void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.unread = 0;
    s.counts[0] = s.counts[1] = s.counts[2] = 0;
}

void Log::SetEcho(bool toStderr) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStderr;
}

}  // namespace engine
