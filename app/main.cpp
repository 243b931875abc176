// tapstory: the game. In a window with the mouse as finger, or headless,
// driven by an automation script (see docs/automation.md).
#include <iostream>

#include "app/Describe.h"
#include "app/GameApp.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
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
