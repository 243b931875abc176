#pragma once
// Debug, warning and error lines. Every line is kept in memory (tests and the
// automation driver read them back) and, unless muted, echoed to stderr.
#include <cstddef>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

const char* LogLevelName(LogLevel level);

class Log {
public:
    static void Write(LogLevel level, std::string text);
    static void Debug(std::string text) { Write(LogLevel::Debug, std::move(text)); }
    static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

    // Lines written since the previous call (the automation driver's `log`).
    static std::vector<LogLine> TakeNew();
    // Every line still held, oldest first.
    static std::vector<LogLine> All();
    static std::size_t CountAt(LogLevel level);
    static void Clear();
    static void SetEcho(bool toStderr);

private:
    static constexpr std::size_t kMaxLines = 20000;  // older lines are dropped past this
};

// Builds a string from anything that streams: Str("level ", n, " loaded").
template <typename... Args>
std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace engine
