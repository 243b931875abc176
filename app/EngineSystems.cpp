#include "app/EngineSystems.h"

#include "app/GameApp.h"
#include "app/Window.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/RenderBackend.h"

namespace app {

void InstallEngineSystems(GameApp& app) {
    // In a window the screen is the window's drawable pixels; headless it is --screen.
    const auto window = WindowRenderBackend();
    if (window)
        engine::Screen::SetSize(window->outputWidth(), window->outputHeight());
    else
        engine::Screen::SetSize(app.options().screenWidth, app.options().screenHeight);
    engine::DrawSystem::Install(app.engine(), window);
}

}  // namespace app
