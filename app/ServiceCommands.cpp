// The outside services in a run of the game: the simulated SDKs installed at
// each start, the platform's data folder and address opener, and the
// automation commands that script them (`ads`, `remote`, `network`, `events`).
#include <charconv>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "app/VideoOverlay.h"
#include "engine/core/Log.h"
#include "engine/net/Application.h"
#include "engine/net/Reachability.h"
#include "sdk/Services.h"

namespace app {
namespace {

// What carries over a restart besides the services' own controls.
struct NetworkState {
    bool applied = false;
};

void Install(GameApp& app) {
    auto controls = app.Carried<sdk::Controls>();
    auto net = app.Carried<NetworkState>();
    if (!net->applied) {
        net->applied = true;
        if (app.options().offline) controls->network = false;
    }
    if (controls->network == false) engine::Log::Debug("The network reports unreachable");
    engine::Reachability::SetOverride(controls->network);
    engine::Application::SetDataFolder(app.options().dataDir);
    if (app.options().headless) {
        // Nothing headless may start a browser: the address is only logged (by OpenUrl).
        engine::Application::SetOpener([](const std::vector<std::string>&) { return true; });
    } else {
        engine::Application::SetOpener(nullptr);
    }
    auto settings = sdk::Settings::Load(app.options().sdkConfig, app.options().dataDir);
    app.engine().AddSystem<sdk::Services>(app.engine(), std::move(settings), controls, app.options().dataDir);
    InstallVideoOverlay(app.engine());
}

const bool g_installed = [] {
    GameApp::AddInstaller(Install);
    return true;
}();

CommandResult Ads(GameApp& app, const CommandArgs& a) {
    if (a.words.empty() || a.words.size() > 2) return CommandResult::Fail("ads reward|skip|fail|nofill [N]");
    const auto outcome = sdk::ParseAdOutcome(a.words[0]);
    if (!outcome) return CommandResult::Fail("'" + a.words[0] + "' is not reward, skip, fail or nofill");
    int n = 1;
    if (a.words.size() == 2) {
        const std::string& s = a.words[1];
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || p != s.data() + s.size() || n < 1 || n > 10000)
            return CommandResult::Fail("'" + s + "' is not a count from 1 to 10000");
    }
    auto controls = app.Carried<sdk::Controls>();
    controls->QueueAdOutcome(*outcome, n);
    CommandResult r;
    r.fields["queued"] = controls->QueuedAdOutcomes();
    return r;
}

CommandResult Remote(GameApp& app, const CommandArgs& a) {
    if (a.words.empty()) return CommandResult::Fail("remote KEY VALUE");
    const std::string& key = a.words[0];
    // The value runs to the end of the line, so it may hold blanks; it may also be empty.
    std::string value = a.rest.substr(a.rest.find(key) + key.size());
    if (!value.empty() && value.front() == ' ') value.erase(0, 1);
    app.Carried<sdk::Controls>()->SetRemoteValue(key, value);
    return {};
}

CommandResult Network(GameApp& app, const CommandArgs& a) {
    if (a.words.size() != 1 || (a.words[0] != "on" && a.words[0] != "off"))
        return CommandResult::Fail("network on|off");
    auto controls = app.Carried<sdk::Controls>();
    controls->network = a.words[0] == "on";
    engine::Reachability::SetOverride(controls->network);
    CommandResult r;
    r.fields["reachable"] = engine::Reachability::IsReachable();
    return r;
}

CommandResult Events(GameApp& app, const CommandArgs&) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& e : app.Carried<sdk::Controls>()->Events())
        list.push_back(nlohmann::ordered_json{{"name", e.name}, {"params", e.params}});
    CommandResult r;
    r.fields["events"] = list;
    return r;
}

const bool g_commands = [] {
    Automation::RegisterEverywhere("ads", Ads);
    Automation::RegisterEverywhere("remote", Remote);
    Automation::RegisterEverywhere("network", Network);
    Automation::RegisterEverywhere("events", Events);
    return true;
}();

}  // namespace
}  // namespace app
