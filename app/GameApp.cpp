#include "app/GameApp.h"

#include "app/EngineSystems.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/level/GameController.h"

namespace app {
namespace {
std::vector<GameApp::Installer>& Installers() {
    static std::vector<GameApp::Installer> list;
    return list;
}
}  // namespace

void GameApp::AddInstaller(Installer installer) { Installers().push_back(std::move(installer)); }

GameApp::GameApp(Options options) : options_(std::move(options)) {}
GameApp::~GameApp() { Stop(); }

bool GameApp::Start(std::string* error) {
    if (firstStart_) {
        engine::Resources::Configure(options_.resources, engine::Resources::DefaultAssetsDir());
        engine::Random::Seed(options_.seed);
        if (options_.clock) engine::DeviceClock::Set(*options_.clock);
        firstStart_ = false;
    }
    store_ = engine::KeyValueStore::Open(options_.dataDir, error);
    if (!store_) return false;
    engine::KeyValueStore::SetCurrent(store_.get());
    engine::Time::Reset();
    engine_ = std::make_unique<engine::Engine>();
    GameController::StartLevel = options_.level;
    InstallEngineSystems(*this);
    for (auto& install : Installers()) install(*this);
    if (engine::Resources::Resolve(kGameScene, {".json"})) {
        if (!engine::Templates::Instantiate(engine_->scene(), kGameScene)) {
            *error = std::string("the game scene ") + kGameScene + " does not load";
            Stop();
            return false;
        }
    } else {
        engine::Log::Debug(std::string("No ") + kGameScene + " among the resources; starting with an empty scene");
    }
    if (options_.level > 0 && options_.script) WaitForStartLevel();
    return true;
}

// A script given with --level starts once that level is on screen (after the
// loading screen), so a level's .play file runs from the moment it has loaded.
void GameApp::WaitForStartLevel() {
    constexpr int kMaxFrames = 15 * 60;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        GameController* gc = engine_->scene().FindObjectOfType<GameController>();
        if (!gc) return;
        if (GameController::StartLevel == 0 && gc->CurrentLevelObject()) return;
        engine_->Step(engine::Engine::kFixedDelta);
    }
    engine::Log::Warning("Level " + std::to_string(options_.level) + " was not on screen after 15 s");
}

void GameApp::Stop() {
    if (engine_) {
        engine_->Shutdown();
        engine_.reset();
    }
    if (store_) {
        store_->Save();
        store_.reset();
    }
}

bool GameApp::Restart(std::string* error) {
    Stop();
    return Start(error);
}

}  // namespace app
