// tapstory: the game. In a window with the mouse as finger, or headless,
// driven by an automation script (see docs/automation.md).
#include <csignal>
#include <iostream>

#include "app/Describe.h"
#include "app/GameApp.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write fails with an error the store handles
    // (the change stays pending); the signal would kill the game instead.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    auto options = app::ParseOptions(argc, argv, &error);
    if (!options) {
        std::cerr << "tapstory: " << error << "\n" << app::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::Usage();
        return 0;
    }
    if (options->describe) {
        std::cout << app::DescribeComponents();
        return 0;
    }
    return app::Run(*options);
}
