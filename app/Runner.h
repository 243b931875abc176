#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace app {
class GameApp;
// Runs the game as the options say; returns the process exit status
// (0 every command succeeded, 1 a command failed, 2 bad flags or a resource
// that does not load).
int Run(const Options& options);
// Headless: runs the script's commands, one JSON answer per line on `out`.
int RunScript(GameApp& app, std::istream& script, std::ostream& out);
}  // namespace app
