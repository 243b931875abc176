// tapstory: the game. In a window with the mouse as finger, or headless,
// driven by an automation script (see the README's "Automation" section).
#include <iostream>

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
    return app::Run(*options);
}
