/*
 * Turns lines of text into commands and each command into a JSON answer. Start parses a line and
 * runs its handler straight away, but frames, actions and pieces the handler asks for are only
 * queued in CommandResult::frames. Running::Advance then works through that queue with
 * FrameSteps::StepOne, and Answer builds the JSON last; RunLine does all three in one go. Commands
 * are looked up in handlers_, which the constructor fills, except quit and restart, which Start
 * handles itself. A game that stops part way empties the queue, so the command still ends and can
 * be answered.
 */
#include "app/Automation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/GameApp.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace app {
using Json = nlohmann::ordered_json;

namespace {
// Made on first use, so a static initialiser in another file can register a handler whatever order
// the globals are built in.
std::map<std::string, Automation::Handler>& GlobalHandlers() {
    static std::map<std::string, Automation::Handler> h;
    return h;
}

// The whole text must be one finite number: strtod stops at the first character it cannot use, so
// "5x" leaves end short and fails. A value too large comes back as infinity and is refused too. On
// failure out may still have been written.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// from_chars takes no leading blank or plus sign and reports overflow through ec, so " 5", "+5"
// and a number too big for long long all fail.
bool ParseLong(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string FormatClock(const engine::DateTime& t) {
    std::string s = std::to_string(t.Year()) + "-" + TwoDigits(t.Month()) + "-" + TwoDigits(t.Day()) + "T" +
                    TwoDigits(t.Hour()) + ":" + TwoDigits(t.Minute()) + ":" + TwoDigits(t.Second());
    // The sign is written first and both parts then use the absolute value: an offset of -330
    // minutes becomes -05:30.
    const int off = t.offsetMinutes;
    s += off < 0 ? "-" : "+";
    s += TwoDigits(std::abs(off) / 60) + ":" + TwoDigits(std::abs(off) % 60);
    return s;
}

CommandResult Wait(GameApp&, const CommandArgs& a) {
    double seconds = 0;
    // At most one day, which at 60 frames a second is the same 5,184,000 frames that `frames`
    // allows.
    if (a.words.size() != 1 || !ParseDouble(a.words[0], seconds) || seconds < 0 || seconds > 86400)
        return CommandResult::Fail("wait takes a number of seconds");
    CommandResult r;
    // Rounded to the nearest frame: 0.5 s gives 30 frames, while 0.001 s gives 0.06, so none, and
    // the command ends without stepping.
    r.frames.Frames(std::llround(seconds / engine::Engine::kFixedDelta));
    return r;
}

CommandResult Frames(GameApp&, const CommandArgs& a) {
    long long n = 0;
    if (a.words.size() != 1 || !ParseLong(a.words[0], n) || n < 0 || n > 5'184'000)
        return CommandResult::Fail("frames takes a whole number of frames");
    CommandResult r;
    r.frames.Frames(n);
    return r;
}

CommandResult Prefs(GameApp& app, const CommandArgs&) {
    Json values = Json::object();
    for (const auto& [key, v] : app.store().All()) {
        Json e = Json::object();
        // The type goes beside the value because a JSON number alone does not say whether an int
        // or a float was stored.
        switch (v.type) {
            case engine::KeyValueStore::Type::Int: e["type"] = "int"; e["value"] = v.i; break;
            case engine::KeyValueStore::Type::Float: e["type"] = "float"; e["value"] = v.f; break;
            case engine::KeyValueStore::Type::String: e["type"] = "string"; e["value"] = v.s; break;
        }
        values[key] = e;
    }
    CommandResult r;
    r.fields["values"] = values;
    return r;
}

CommandResult SetPref(GameApp& app, const CommandArgs& a) {
    if (a.words.size() < 2) return CommandResult::Fail("setpref KEY int|float|string VALUE");
    const std::string& key = a.words[0];
    const std::string& type = a.words[1];
    // The value is the rest of the line after the type, so texts may hold spaces.
    std::string value;
    {
        // The type is searched for after the key, so a key that contains the type's name does not
        // mislead it. For "a string hello world" the key is at 0, the type at 2, pos becomes 8,
        // and skipping one blank gives 9, where "hello world" starts. Further blanks belong to the
        // value.
        std::size_t pos = a.rest.find(key);
        pos = a.rest.find(type, pos + key.size()) + type.size();
        if (pos < a.rest.size() && a.rest[pos] == ' ') ++pos;
        value = pos <= a.rest.size() ? a.rest.substr(pos) : "";
    }
    if (type == "int") {
        long long n = 0;
        // An empty value, as when the line ends after the type, fails here and for float; only
        // string accepts it.
        if (!ParseLong(value, n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return CommandResult::Fail("'" + value + "' is not a 32-bit whole number");
        app.store().SetInt(key, static_cast<int>(n));
    } else if (type == "float") {
        double d = 0;
        // The range is checked while the value is still a double, because casting one beyond
        // float's range is undefined.
        if (!ParseDouble(value, d) || std::fabs(d) > std::numeric_limits<float>::max())
            return CommandResult::Fail("'" + value + "' is not a number");
        app.store().SetFloat(key, static_cast<float>(d));
    } else if (type == "string") {
        app.store().SetString(key, value);
    } else {
        return CommandResult::Fail("the type is int, float or string, not '" + type + "'");
    }
    return {};
}

CommandResult DelPref(GameApp& app, const CommandArgs& a) {
    if (a.words.size() != 1) return CommandResult::Fail("delpref KEY");
    app.store().DeleteKey(a.words[0]);
    return {};
}

CommandResult LogLines(GameApp&, const CommandArgs&) {
    Json lines = Json::array();
    for (const auto& l : engine::Log::TakeNew())
        lines.push_back(Json{{"level", engine::LogLevelName(l.level)}, {"text", l.text}});
    CommandResult r;
    r.fields["lines"] = lines;
    return r;
}

CommandResult Clock(GameApp&, const CommandArgs& a) {
    if (a.words.size() != 1) return CommandResult::Fail("clock ISO8601 or clock +S");
    const std::string& v = a.words[0];
    double seconds = 0;
    // The plus sign is dropped but the minus is kept for the parser, so +90 gives 90 and -90 gives
    // -90. A signed text that is not a number goes on to the ISO 8601 branch.
    if ((v[0] == '+' || v[0] == '-') && ParseDouble(v.substr(v[0] == '+' ? 1 : 0), seconds)) {
        // A clock not yet set by hand is first set to its present time, so the shift counts from
        // now.
        if (!engine::DeviceClock::IsManual()) engine::DeviceClock::Set(engine::DeviceClock::Now());
        if (!engine::DeviceClock::Advance(seconds))
            return CommandResult::Fail("'" + v + "' would move the clock outside the years 1970 to 9999");
    } else if (auto t = engine::ParseIso8601(v)) {
        if (!engine::DeviceClock::Set(*t)) return CommandResult::Fail("'" + v + "' is outside the years 1970 to 9999");
    } else {
        return CommandResult::Fail("'" + v + "' is neither an ISO 8601 date and time nor +S");
    }
    CommandResult r;
    r.fields["now"] = FormatClock(engine::DeviceClock::Now());
    return r;
}
}  // namespace

FrameSteps& FrameSteps::Do(Action action) {
    steps_.push_back({std::move(action), 0});
    return *this;
}

FrameSteps& FrameSteps::Frames(long long count) {
    // A count of zero must not be queued: StepOne subtracts before it compares with 0, so such an
    // entry would go to -1 and never be removed.
    if (count > 0) steps_.push_back({nullptr, count});
    return *this;
}

FrameSteps& FrameSteps::Pieces(Piece piece) {
    steps_.push_back({nullptr, 0, std::move(piece)});
    return *this;
}

void FrameSteps::RunActions(GameApp& app, CommandResult& result) {
    while (!steps_.empty() && steps_.front().action && app.running()) {
        // The action receives the result that owns this very list, so it is moved out and its
        // entry removed before the call. Steps it queues itself go to the back.
        Action action = std::move(steps_.front().action);
        steps_.pop_front();
        action(result);
    }
    if (!app.running()) steps_.clear();  // a game that stopped ends the command
}

// One call does one frame or one piece, plus the actions on either side. After `frames 3` the
// count goes to 2, 1 and 0; the first two calls return true and the third returns false.
bool FrameSteps::StepOne(GameApp& app, CommandResult& result) {
    RunActions(app, result);
    if (steps_.empty()) return false;
    if (steps_.front().piece) {
        // A piece that is not done stays at the front and is called again by the next step.
        if (steps_.front().piece(result)) steps_.pop_front();
        if (!app.running()) steps_.clear();
    } else {
        // Whole frames of 1/60 s.
        app.engine().Step(engine::Engine::kFixedDelta);
        if (--steps_.front().frames == 0) steps_.pop_front();
    }
    // What follows the frame up to the next one belongs to this step, so that false means ended.
    RunActions(app, result);
    return !steps_.empty();
}

Automation::Automation(GameApp& app) : app_(app) {
    Register("wait", Wait);
    Register("frames", Frames);
    Register("prefs", Prefs);
    Register("setpref", SetPref);
    Register("delpref", DelPref);
    Register("log", LogLines);
    Register("clock", Clock);
    // Comes last, so a handler registered everywhere replaces a built-in one of the same name.
    for (auto& [name, h] : GlobalHandlers()) Register(name, h);
}

void Automation::Register(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }

void Automation::RegisterEverywhere(const std::string& name, Handler handler) {
    // Reaches only the Automation objects constructed after this call, since the constructor
    // copies the list.
    GlobalHandlers()[name] = std::move(handler);
}

std::optional<Json> Automation::RunLine(const std::string& line) {
    auto running = Start(line);
    if (!running) return std::nullopt;
    while (!running->Advance([] { return true; })) {
    }
    return running->Answer();
}

bool Automation::Running::Advance(const std::function<bool()>& more) {
    // more() is asked only when something is left after a step, so a command that ends on this
    // step returns true without asking.
    while (result_.frames.StepOne(automation_.app_, result_))
        if (!more()) return false;
    return true;
}

std::unique_ptr<Automation::Running> Automation::Start(const std::string& rawLine) {
    std::string line = rawLine;
    // Lines that end in CRLF keep the CR when split at the LF; left in, it would end up in rest
    // and so in a stored text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return nullptr;
    line = line.substr(first);
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    CommandArgs args;
    for (std::string w; in >> w;) {
        // A word starting with # ends the words but not rest, so a handler that reads rest, as
        // setpref does, still sees the comment.
        if (w[0] == '#') break;
        args.words.push_back(w);
    }
    args.rest = line.size() > cmd.size() ? line.substr(cmd.size() + 1) : "";

    // Refusals and failures left from before this command (the start, say) are not its own.
    if (app_.running()) app_.store().TakeFailedWrites();
    // Running keeps a reference to this Automation, which must outlive it.
    std::unique_ptr<Running> running(new Running(*this, cmd));
    CommandResult& r = running->result_;
    // quit is let through without a running game, where Stop has nothing left to close. quit and
    // restart are matched before handlers_, so a handler registered under either name is not
    // reached.
    if (!app_.running() && cmd != "quit") {
        r = CommandResult::Fail("the game is not running");
    } else if (cmd == "quit") {
        quit_ = true;
        if (const auto lost = app_.Stop(); !lost.empty())
            r = CommandResult::Fail(LostChangesError(lost));
    } else if (cmd == "restart") {
        r = Restart();
    } else if (auto it = handlers_.find(cmd); it != handlers_.end()) {
        r = it->second(app_, args);
    } else {
        r = CommandResult::Fail("unknown command '" + cmd + "'");
    }
    return running;
}

CommandResult Automation::Restart() {
    std::string error;
    if (!restartInPieces_) {
        if (!app_.Restart(&error)) return CommandResult::Fail("restart failed: " + error);
        return {};
    }
    // The same stop and start as GameApp::Restart, the start a piece a step.
    const std::vector<std::string> lost = app_.Stop();
    // Must come before the piece is stepped: it makes the engine, and without one running() is
    // false and FrameSteps would drop the queue.
    app_.ShowLoadingScreen();
    CommandResult r;
    // The piece runs after this function has returned, so lost is captured by value.
    r.frames.Pieces([this, lost](CommandResult& result) {
        std::string failure;
        // A budget of 0 ms does exactly one piece of the start per step.
        switch (app_.ContinueStart(0, &failure)) {
            case GameApp::Starting::UnderWay: return false;
            case GameApp::Starting::Failed:
                result.ok = false;
                result.error = "restart failed: " + failure;
                return true;
            case GameApp::Starting::Done: break;
        }
        if (!lost.empty()) {
            result.ok = false;
            result.error = "restart failed: " + LostChangesError(lost);
        }
        return true;
    });
    return r;
}

Json Automation::Running::Answer() {
    GameApp& app = automation_.app_;
    CommandResult& r = result_;
    // A write this command made that did not reach the file fails the command, whatever it was.
    if (app.running()) {
        const std::vector<std::string> failed = app.store().TakeFailedWrites();
        // An error the command already has is kept in preference to the failed writes.
        if (!failed.empty() && r.ok) {
            std::string what;
            for (const std::string& f : failed) what += (what.empty() ? "" : "; ") + f;
            r.ok = false;
            r.error = "the store could not write " + what;
        }
    }
    Json out = Json::object();
    out["cmd"] = cmd_;
    out["ok"] = r.ok;
    if (!r.ok) out["error"] = r.error;
    // Copied last, so a handler's field named cmd, ok or error would replace the one set above.
    for (auto it = r.fields.begin(); it != r.fields.end(); ++it) out[it.key()] = it.value();
    return out;
}

}  // namespace app
