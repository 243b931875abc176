#include "app/EngineSystems.h"

#include "app/GameApp.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Drawable.h"

#include <algorithm>
#include <limits>
#include "app/Window.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiWiring.h"
#include "engine/video/VideoPlayer.h"

namespace app {

void ConnectDrawingOrderToPhysics() {
    engine::PhysicsWorld::SetDrawingOrderHook([](const engine::SceneObject& o) {
        int order = std::numeric_limits<int>::min();
        bool any = false;
        for (const auto& c : o.components()) {
            if (auto* d = dynamic_cast<const engine::Drawable*>(c.get())) {
                order = std::max(order, d->sortingOrder);
                any = true;
            } else if (auto* s = dynamic_cast<const engine::SkeletonAnimation*>(c.get())) {
                order = std::max(order, s->order);
                any = true;
            }
        }
        return any ? order : 0;
    });
}

void InstallEngineSystems(GameApp& app) {
    engine::AudioSystem::Install(app.engine(), app.options().headless);
    engine::TweenSystem::Install(app.engine());

    engine::Input::Install(app.engine());
    engine::PhysicsWorld::Install(app.engine());  // and the pointer events on colliders
    ConnectDrawingOrderToPhysics();

    // In a window the screen is the window's drawable pixels; headless it is --screen.
    const auto window = WindowRenderBackend();
    if (window)
        engine::Screen::SetSize(window->outputWidth(), window->outputHeight());
    else
        engine::Screen::SetSize(app.options().screenWidth, app.options().screenHeight);
    engine::DrawSystem::Install(app.engine(), window);
    engine::ui::InstallUi(app.engine());  // after input and drawing: it reads the one and draws through the other
    engine::VideoPlayer::SetLockstep(app.options().headless);  // headless videos keep to the script's frames
}

}  // namespace app
