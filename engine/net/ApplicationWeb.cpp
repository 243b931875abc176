// The app's platform in the browser. Opening pages in a new tab is not wired
// yet: every address is refused with a warning line, so nothing pretends it opened.
#include "engine/net/Application.h"

#include "engine/core/Log.h"

namespace engine {

bool Application::IsOpenableUrl(std::string_view) { return false; }

bool Application::SpawnDetached(const std::vector<std::string>& argv) {
    Log::Warning("Cannot start " + (argv.empty() ? std::string("a program") : argv[0]) + " in a browser");
    return false;
}

}  // namespace engine
