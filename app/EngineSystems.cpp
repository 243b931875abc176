#include "app/EngineSystems.h"

#include "app/GameApp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Screen.h"
#include "engine/tween/TweenSystem.h"

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

namespace app {

void InstallEngineSystems(GameApp& app) {
    engine::Screen::SetSize(app.options().screenWidth, app.options().screenHeight);
    engine::AudioSystem::Install(app.engine(), app.options().headless);
    engine::TweenSystem::Install(app.engine());

    engine::Input::Install(app.engine());
    engine::PhysicsWorld::Install(app.engine());  // and the pointer events on colliders
}

}  // namespace app
