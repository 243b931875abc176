#include "app/EngineSystems.h"

#include "app/GameApp.h"
#include "engine/audio/AudioSystem.h"
#include "app/Window.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiWiring.h"

namespace app {

void InstallEngineSystems(GameApp& app) {
    engine::AudioSystem::Install(app.engine(), app.options().headless);
    engine::TweenSystem::Install(app.engine());

    engine::Input::Install(app.engine());
    engine::PhysicsWorld::Install(app.engine());  // and the pointer events on colliders

    // In a window the screen is the window's drawable pixels; headless it is --screen.
    const auto window = WindowRenderBackend();
    if (window)
        engine::Screen::SetSize(window->outputWidth(), window->outputHeight());
    else
        engine::Screen::SetSize(app.options().screenWidth, app.options().screenHeight);
    engine::DrawSystem::Install(app.engine(), window);
    engine::ui::InstallUi(app.engine());  // after input and drawing: it reads the one and draws through the other
}

}  // namespace app
