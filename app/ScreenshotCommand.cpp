// `screenshot FILE`: the current frame as PNG, drawn by the software renderer
// at the screen's size (so it works headless and gives the same picture on
// every machine). The path is the script's, relative to the working folder.
#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/render/DrawSystem.h"

namespace app {
namespace {

CommandResult Screenshot(GameApp& app, const CommandArgs& a) {
    std::string file = a.rest;
    while (!file.empty() && (file.back() == ' ' || file.back() == '\t')) file.pop_back();
    while (!file.empty() && (file.front() == ' ' || file.front() == '\t')) file.erase(0, 1);
    if (file.empty()) return CommandResult::Fail("screenshot needs a file name");
    auto* draw = engine::DrawSystem::Of(app.engine());
    if (!draw) return CommandResult::Fail("this build draws nothing");
    std::string error;
    if (!draw->Screenshot(file, &error)) return CommandResult::Fail(error);
    CommandResult r;
    r.fields["file"] = file;
    return r;
}

[[maybe_unused]] const bool registered = [] {
    Automation::RegisterEverywhere("screenshot", Screenshot);
    return true;
}();

}  // namespace
}  // namespace app
