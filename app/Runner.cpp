#include "app/Runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "app/Window.h"
#include "engine/core/Log.h"
#include "engine/render/RasterDiskCache.h"

namespace app {

int RunScript(GameApp& app, std::istream& script, std::ostream& out) {
    Automation automation(app);
    bool anyFailed = false;
    for (std::string line; !automation.quitRequested() && std::getline(script, line);) {
        auto answer = automation.RunLine(line);
        if (!answer) continue;
        if (!(*answer)["ok"].get<bool>()) anyFailed = true;
        out << answer->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n" << std::flush;
    }
    app.Stop();
    return anyFailed || app.lostWrites() ? 1 : 0;
}

int Run(const Options& options) {
#ifndef __EMSCRIPTEN__
    // Rasterised art is kept between runs (outside the data folder): the
    // first frame of a start reads its pictures instead of rasterising them.
    engine::RasterDiskCache::SetFolder(engine::RasterDiskCache::DefaultFolder());
#endif
    if (!options.headless)
        if (auto status = RunWindow(options)) return *status;
    GameApp app(options);
    std::string error;
    if (!app.Start(&error)) {
        std::cerr << "tapstory: " << error << "\n";
        return 2;
    }
    if (!options.headless && !options.script) engine::Log::Warning("No window: running headless on standard input");
    if (!options.script || *options.script == "-") return RunScript(app, std::cin, std::cout);
    std::ifstream file(*options.script);
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    if (!file || std::filesystem::is_directory(*options.script)) {
        std::cerr << "tapstory: cannot read the script " << *options.script << "\n";
        return 2;
    }
    return RunScript(app, file, std::cout);
}

}  // namespace app
