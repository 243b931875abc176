#pragma once
// The automation driver: one command per line, one JSON answer per command on
// standard output. Each layer registers the commands it serves
// (docs/automation.md lists them all).
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

class GameApp;

struct CommandArgs {
    std::vector<std::string> words;  // after the command name
    std::string rest;                // everything after the command name, as typed
};

struct CommandResult {
    bool ok = true;
    std::string error;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    static CommandResult Fail(std::string message) { return {false, std::move(message), {}}; }
};

class Automation {
public:
    using Handler = std::function<CommandResult(GameApp&, const CommandArgs&)>;

    explicit Automation(GameApp& app);
    void Register(const std::string& name, Handler handler);
    static void RegisterEverywhere(const std::string& name, Handler handler);

    // Runs one line; nullopt for a blank or comment line.
    std::optional<nlohmann::ordered_json> RunLine(const std::string& line);
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

private:
    GameApp& app_;
    std::map<std::string, Handler> handlers_;
    bool quit_ = false;
};

}  // namespace app
