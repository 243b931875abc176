#pragma once
// The automation driver: one command per line, one JSON answer per command on
// standard output. Each layer registers the commands it serves
// (docs/automation.md lists them all).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

class GameApp;
struct CommandResult;

struct CommandArgs {
    std::vector<std::string> words;  // after the command name
    std::string rest;                // everything after the command name, as typed
};

// The frames a command steps and what it does between them (feeds a finger,
// reads the game into its answer). A handler lists them; the driver runs them
// after it returns: all at once under --script, spread over the browser's
// animation frames in the page, so that a long `wait` never holds the page.
class FrameSteps {
public:
    using Action = std::function<void(CommandResult&)>;
    FrameSteps& Do(Action action);
    FrameSteps& Frames(long long count);
    // Work in pieces between frames: run once a step, without a frame, until it says it is
    // done (true). Under --script the pieces follow one another at once.
    using Piece = std::function<bool(CommandResult&)>;
    FrameSteps& Pieces(Piece piece);
    bool done() const { return steps_.empty(); }
    // Runs the actions up to the next frame, steps it, and runs the actions after it; false once
    // nothing is left. A game that stopped ends the list.
    bool StepOne(GameApp& app, CommandResult& result);

private:
    void RunActions(GameApp& app, CommandResult& result);

    struct Step {
        Action action;          // or, without one,
        long long frames = 0;   // so many frames,
        Piece piece;            // or pieces of work
    };
    std::deque<Step> steps_;
};

struct CommandResult {
    bool ok = true;
    std::string error;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    FrameSteps frames;  // run after the handler returns, before the answer is written
    static CommandResult Fail(std::string message) { return {false, std::move(message), {}, {}}; }
};

class Automation {
public:
    using Handler = std::function<CommandResult(GameApp&, const CommandArgs&)>;

    explicit Automation(GameApp& app);
    void Register(const std::string& name, Handler handler);
    static void RegisterEverywhere(const std::string& name, Handler handler);

    // Runs one line, its frames and all; nullopt for a blank or comment line.
    std::optional<nlohmann::ordered_json> RunLine(const std::string& line);

    // A line under way: its handler has run, its frames are left to step.
    class Running {
    public:
        // Steps frames while `more()` says so (at least one); true once the command has ended.
        bool Advance(const std::function<bool()>& more);
        // No frames are left to step (the answer is ready).
        bool ended() const { return result_.frames.done(); }
        // The answer, once Advance said it ended.
        nlohmann::ordered_json Answer();

    private:
        friend class Automation;
        Running(Automation& automation, std::string cmd) : automation_(automation), cmd_(std::move(cmd)) {}
        Automation& automation_;
        std::string cmd_;
        CommandResult result_;
    };
    // Starts one line (the page's form of RunLine); null for a blank or comment line.
    std::unique_ptr<Running> Start(const std::string& line);

    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // `restart` starts the game again in pieces (GameApp::ContinueStart), one a step, for a
    // driver that must not hold its thread (the browser's page); else all at once.
    void RestartInPieces(bool inPieces) { restartInPieces_ = inPieces; }

private:
    CommandResult Restart();

    GameApp& app_;
    std::map<std::string, Handler> handlers_;
    bool quit_ = false;
    bool restartInPieces_ = false;
};

}  // namespace app
