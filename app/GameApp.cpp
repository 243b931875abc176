#include "app/GameApp.h"

#include "app/EngineSystems.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"

#include <algorithm>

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
    // Writes a full disk refused are tried again about once a second of play.
    engine_->AddHook(engine::FramePhase::Input,
                     [store = store_.get()] { store->Tick(engine::Time::unscaledDeltaTime()); });
    GameController::StartLevel = options_.level;
    InstallEngineSystems(*this);
    for (auto& install : Installers()) install(*this);
    if (engine::Resources::Resolve(kGameScene, {".json"})) {
        std::string sceneError;
        auto scene = engine::Templates::Build(kGameScene, &sceneError);
        if (!scene) {
            *error = std::string("the game scene does not load: ") + sceneError;
            Stop();
            return false;
        }
        engine_->scene().Attach(std::move(scene));
    } else {
        engine::Log::Debug(std::string("No ") + kGameScene + " among the resources; starting with an empty scene");
    }
    // The level `--level` names is a start-up resource too: one that does not load stops the
    // start (exit status 2) instead of leaving an empty game running.
    if (options_.level > 0) {
        const std::string path =
            GameController::LevelPath + std::to_string(std::clamp(options_.level, 1, static_cast<int>(SectionSettings::TotalLevel)));
        std::string levelError;
        if (!engine::Templates::Build(path, &levelError)) {
            *error = "the level does not load: " + levelError;
            Stop();
            return false;
        }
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

std::vector<std::string> GameApp::Stop() {
    if (engine_) {
        engine_->Shutdown();
        engine_.reset();
    }
    std::vector<std::string> lost;
    if (store_) {
        lost = store_->Close();
        store_.reset();
    }
    if (!lost.empty()) lostWrites_ = true;
    return lost;
}

bool GameApp::Restart(std::string* error) {
    const std::vector<std::string> lost = Stop();
    const bool started = Start(error);
    if (started && !lost.empty()) {
        *error = "changes that never reached the store were lost: " + QuotedList(lost);
        return false;
    }
    return started;
}

std::string QuotedList(const std::vector<std::string>& keys) {
    std::string names;
    for (const std::string& k : keys) names += (names.empty() ? "'" : ", '") + k + "'";
    return names;
}

}  // namespace app
