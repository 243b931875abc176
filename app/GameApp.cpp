/*
 * Brings the game up and down around two owned objects, the store and the engine; having an engine
 * is what counts as running. Start does every step in one call, while ShowLoadingScreen and then
 * repeated ContinueStart calls go through the same helpers, with stage_ remembering the next
 * piece. A step that fails once the engine exists calls Stop, so a failed start leaves nothing
 * half open. Stop can be followed by a new start on the same object, and what belongs to the whole
 * run, such as lostWrites_ and the first-start settings, is kept.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <chrono>

#include "app/EngineSystems.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"

namespace app {
namespace {
// Made on first use, so AddInstaller can be called from static initialisers in any order.
std::vector<GameApp::Installer>& Installers() {
    static std::vector<GameApp::Installer> list;
    return list;
}
}  // namespace

void GameApp::AddInstaller(Installer installer) { Installers().push_back(std::move(installer)); }

GameApp::GameApp(Options options) : options_(std::move(options)) {}
GameApp::~GameApp() { Stop(); }

void GameApp::Configure() {
    // Later starts skip this, so a restart neither seeds the random numbers again nor sets the
    // clock back to the option's time.
    if (!firstStart_) return;
    engine::Resources::Configure(options_.resources, engine::Resources::DefaultAssetsDir());
    engine::Random::Seed(options_.seed);
    if (options_.clock) engine::DeviceClock::Set(*options_.clock);
    firstStart_ = false;
}

bool GameApp::OpenStore(std::string* error) {
    store_ = engine::KeyValueStore::Open(options_.dataDir, error);
    if (!store_) return false;
    engine::KeyValueStore::SetCurrent(store_.get());
    return true;
}

void GameApp::MakeEngine() {
    engine::Time::Reset();
    engine_ = std::make_unique<engine::Engine>();
    // Writes a full disk refused are tried again about once a second of play.
    engine_->AddHook(engine::FramePhase::Input, [this] {
        // The check matters in a start by pieces, where the engine exists before the store is
        // opened.
        if (store_) store_->Tick(engine::Time::unscaledDeltaTime());
    });
    // Set again on each start, because startLevelOnScreen waits for it to have gone back to 0.
    GameController::StartLevel = options_.level;
    // Reads engine() and options() from this object, so engine_ must already be set.
    InstallEngineSystems(*this);
}

void GameApp::InstallLayers() {
    for (auto& install : Installers()) install(*this);
}

bool GameApp::BuildGameScene(std::string* error) {
    if (!engine::Resources::Resolve(kGameScene, {".json"})) {
        engine::Log::Debug(std::string("No ") + kGameScene + " among the resources; starting with an empty scene");
        return true;
    }
    std::string sceneError;
    auto scene = engine::Templates::Build(kGameScene, &sceneError);
    // Done whether the build worked or not, so screens prepared by Stage::Screens are not kept
    // past it.
    engine::Templates::DropPrebuilt();
    if (!scene) {
        *error = std::string("the game scene does not load: ") + sceneError;
        Stop();
        return false;
    }
    // The whole scene takes the place of its loading screen shown alone.
    if (engine::SceneObject* alone = loadingScreenAlone_.get()) engine_->scene().DestroyImmediate(alone);
    engine_->scene().Attach(std::move(scene));
    return true;
}

// The level `--level` names is a start-up resource too: one that does not load stops the
// start (exit status 2) instead of leaving an empty game running.
bool GameApp::CheckStartLevel(std::string* error) {
    if (options_.level <= 0) return true;
    // Clamped to the levels there are, so a number above TotalLevel checks the last level.
    const std::string path =
        GameController::LevelPath +
        std::to_string(std::clamp(options_.level, 1, static_cast<int>(SectionSettings::TotalLevel)));
    std::string levelError;
    // Only a trial: the built level is thrown away at once.
    if (!engine::Templates::Build(path, &levelError)) {
        *error = "the level does not load: " + levelError;
        Stop();
        return false;
    }
    return true;
}

bool GameApp::Start(std::string* error) {
    Configure();
    // The store comes before the engine here, so a data folder that cannot be opened leaves
    // nothing to stop.
    if (!OpenStore(error)) return false;
    MakeEngine();
    InstallLayers();
    if (!BuildGameScene(error) || !CheckStartLevel(error)) return false;
    if (options_.level > 0 && options_.script) WaitForStartLevel();
    return true;
}

// A running game must be stopped first, as Automation::Restart does, because MakeEngine replaces
// the engine without shutting it down.
void GameApp::ShowLoadingScreen() {
    Configure();
    MakeEngine();
    // Set before the early returns below, so ContinueStart does the whole start even when no
    // loading screen could be shown.
    stage_ = Stage::Store;
    if (!engine::Resources::Resolve(kGameScene, {".json"})) return;
    std::string partError;
    const std::vector<std::string> parts(std::begin(kLoadingScreenParts), std::end(kLoadingScreenParts));
    auto alone = engine::Templates::BuildPart(kGameScene, parts, &partError);
    if (!alone) {
        // The whole scene then reports what is wrong; the first picture waits for it.
        engine::Log::Debug("The loading screen cannot be shown alone: " + partError);
        return;
    }
    engine::SceneObject* shown = engine_->scene().Attach(std::move(alone));
    // BuildGameScene uses this to remove the lone screen when the full scene takes over.
    loadingScreenAlone_ = shown->ref();
    auto* camera = shown->GetComponentInChildren<engine::Camera>();
    if (auto* scaler = shown->GetComponentInChildren<engine::ui::CanvasScaler>())
        GameController::FitCanvasToScreen(*scaler, camera);
}

GameApp::Starting GameApp::ContinueStart(double milliseconds, std::string* error) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double, std::milli>(milliseconds);
    // The time is checked after a piece, so even 0 ms does one, and a long piece can overrun the
    // budget.
    do {
        const Starting s = StartPiece(error);
        if (s != Starting::UnderWay) {
            // Idle after success and failure alike. An idle stage answers Done, so a caller must
            // act on Failed when it is returned.
            stage_ = Stage::Idle;
            return s;
        }
    } while (Clock::now() < until);
    return Starting::UnderWay;
}

GameApp::Starting GameApp::StartPiece(std::string* error) {
    switch (stage_) {
        case Stage::Idle: return Starting::Done;
        case Stage::Store:
            if (!OpenStore(error)) {
                // Unlike in Start, the engine already exists at this point and has to be taken
                // down.
                Stop();
                return Starting::Failed;
            }
            stage_ = Stage::Layers;
            return Starting::UnderWay;
        case Stage::Layers:
            InstallLayers();
            filesToRead_ = {kGameScene};
            filesRead_ = 0;
            screensToBuild_.clear();
            stage_ = engine::Resources::Resolve(kGameScene, {".json"}) ? Stage::Files : Stage::Scene;
            return Starting::UnderWay;
        case Stage::Files: {
            // One file a piece; what it nests is read in later pieces. A file that does not
            // load is reported by the scene's build.
            const std::string path = filesToRead_[filesRead_++];
            // path is a copy because the push_back below may move the strings in filesToRead_.
            if (auto json = engine::Templates::LoadJson(path)) {
                for (const std::string& nested : engine::Templates::NestedIn(*json)) {
                    // Each file is queued once, which also ends the reading when files nest each
                    // other. If the scene nests A and B, and A nests C, the files read are the
                    // scene, A, B and C, and the screens to build are A and B.
                    if (std::find(filesToRead_.begin(), filesToRead_.end(), nested) == filesToRead_.end())
                        filesToRead_.push_back(nested);
                    if (path == kGameScene) screensToBuild_.push_back(nested);
                }
            }
            // Compared after the nested files were added, so the stage ends only when the list has
            // stopped growing.
            if (filesRead_ == filesToRead_.size()) stage_ = Stage::Screens;
            return Starting::UnderWay;
        }
        case Stage::Screens:
            // One screen a piece, each taken by the scene's build below.
            if (!screensToBuild_.empty()) {
                engine::Templates::Prebuild(screensToBuild_.front());
                screensToBuild_.erase(screensToBuild_.begin());
            }
            // Checked in the same piece as the last build, so two screens take two pieces; with
            // none, one piece just passes through.
            if (screensToBuild_.empty()) stage_ = Stage::Scene;
            return Starting::UnderWay;
        case Stage::Scene:
            // BuildGameScene and CheckStartLevel have already called Stop when they fail.
            if (!BuildGameScene(error)) return Starting::Failed;
            stage_ = Stage::Level;
            return Starting::UnderWay;
        case Stage::Level:
            if (!CheckStartLevel(error)) return Starting::Failed;
            framesWaited_ = 0;
            if (options_.level > 0 && options_.script) {
                stage_ = Stage::WaitForLevel;
                return Starting::UnderWay;
            }
            return Starting::Done;
        case Stage::WaitForLevel:
            // A frame a piece, as WaitForStartLevel steps them.
            if (startLevelOnScreen()) return Starting::Done;
            // Counts 0 to 899 each step a frame, 900 in all or 15 s; the next piece gives up. That
            // is a warning and not a failure, so the script still runs.
            if (framesWaited_++ >= kMaxStartLevelFrames) {
                engine::Log::Warning("Level " + std::to_string(options_.level) + " was not on screen after 15 s");
                return Starting::Done;
            }
            engine_->Step(engine::Engine::kFixedDelta);
            return Starting::UnderWay;
    }
    return Starting::Done;
}

bool GameApp::startLevelOnScreen() {
    GameController* gc = engine_->scene().FindObjectOfType<GameController>();
    // Without a GameController there is nothing to wait for. Otherwise the requested level must
    // have been taken, leaving StartLevel at 0, and its object must exist.
    return !gc || (GameController::StartLevel == 0 && gc->CurrentLevelObject());
}

// A script given with --level starts once that level is on screen (after the
// loading screen), so a level's .play file runs from the moment it has loaded.
void GameApp::WaitForStartLevel() {
    for (int frame = 0; frame < kMaxStartLevelFrames; ++frame) {
        if (startLevelOnScreen()) return;
        engine_->Step(engine::Engine::kFixedDelta);
    }
    engine::Log::Warning("Level " + std::to_string(options_.level) + " was not on screen after 15 s");
}

std::vector<std::string> GameApp::Stop() {
    // The engine goes first, so what components write while shutting down still reaches the open
    // store. A second call finds both pointers empty and returns an empty list.
    if (engine_) {
        engine_->Shutdown();
        engine_.reset();
    }
    std::vector<std::string> lost;
    if (store_) {
        lost = store_->Close();
        store_.reset();
    }
    // Stays set through later restarts, whose own stops may lose nothing.
    if (!lost.empty()) lostWrites_ = true;
    return lost;
}

bool GameApp::Restart(std::string* error) {
    const std::vector<std::string> lost = Stop();
    const bool started = Start(error);
    // False can mean two things here, and running() tells them apart: after lost changes the new
    // game is up, after a failed start it is not. In the second case error holds only the start's
    // reason.
    if (started && !lost.empty()) {
        *error = LostChangesError(lost);
        return false;
    }
    return started;
}

std::string QuotedList(const std::vector<std::string>& keys) {
    std::string names;
    // The opening quote travels with the separator, so the first key gets no comma and an empty
    // list gives an empty text.
    for (const std::string& k : keys) names += (names.empty() ? "'" : ", '") + k + "'";
    return names;
}

std::string LostChangesError(const std::vector<std::string>& keys) {
    return "changes that never reached the store were lost: " + QuotedList(keys);
}

}  // namespace app
