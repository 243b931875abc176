#pragma once
// The game scene headless, as the binary runs it without drawing: a fresh
// store, the engine systems the game uses, and Scenes/Game loaded and started
// (or, with `loadGame` false, the same engine with an empty scene).
#include <filesystem>
#include <memory>
#include <string>

#include "app/EngineSystems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawSystem.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiWiring.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenSystem.h"

namespace benchsupport {

struct GameSceneRun {
    std::filesystem::path dir;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Engine> engine;

    explicit GameSceneRun(const std::string& name, bool loadGame = true)
        : dir(std::filesystem::temp_directory_path() / name) {
        engine::Log::SetEcho(false);
        std::filesystem::remove_all(dir);
        std::string error;
        store = engine::KeyValueStore::Open(dir, &error);
        engine::KeyValueStore::SetCurrent(store.get());
        engine::Resources::Configure({}, engine::Resources::DefaultAssetsDir());
        engine = std::make_unique<engine::Engine>();
        engine::Input::Install(*engine);
        engine::PhysicsWorld::Install(*engine);
        app::ConnectDrawingOrderToPhysics();
        engine::TweenSystem::Install(*engine);
        engine::AudioSystem::Install(*engine, true);
        engine::Screen::SetSize(1080, 1920);
        engine::DrawSystem::Install(*engine, nullptr);
        engine::ui::InstallUi(*engine);
        if (loadGame) engine::Templates::Instantiate(engine->scene(), "Scenes/Game");
        engine->Step(engine::Engine::kFixedDelta);
    }
    ~GameSceneRun() {
        engine.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace benchsupport
