#pragma once
// One run of the game: the engine, the store and the scene, started and
// stopped in order. `restart` stops it and starts it again on the same data
// folder, as a fresh launch would.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace app {

// Keys as a message names them: 'A', 'B'.
std::string QuotedList(const std::vector<std::string>& keys);
// What a stop that lost changes reports, naming their keys.
std::string LostChangesError(const std::vector<std::string>& keys);

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Opens the store, makes the engine and its systems and loads the game
    // scene. False (with `error`) when the data folder is taken or a resource
    // does not load.
    bool Start(std::string* error);
    // Quits in order: components hear OnApplicationQuit, objects are
    // destroyed, the store is saved and closed.
    // The keys whose changes never reached the store (logged as an error); empty when all landed.
    std::vector<std::string> Stop();
    // False with `error` when the new start fails, or when the stop lost changes (the game still runs).
    bool Restart(std::string* error);

    // The same start in pieces, for a caller that must not hold its thread for long (the
    // browser's page). ShowLoadingScreen makes the engine and puts the game scene's loading
    // screen alone on it (its camera, its canvas and the screen), ready to be drawn, without
    // opening the store or stepping a frame. Each ContinueStart then does the next pieces for
    // about `milliseconds`: the store, the later layers, the scene's files one by one, its
    // screens one by one, the scene put together in place of the loading screen alone, the
    // start level, and with a script the frames up to it. The game that comes out is the one
    // Start makes, frame for frame.
    void ShowLoadingScreen();
    enum class Starting { UnderWay, Done, Failed };
    Starting ContinueStart(double milliseconds, std::string* error);
    bool starting() const { return stage_ != Stage::Idle; }
    // Whether any stop of this run lost changes: the run then exits with status 1.
    bool lostWrites() const { return lostWrites_; }
    void WaitForStartLevel();
    bool running() const { return engine_ != nullptr; }

    engine::Engine& engine() { return *engine_; }
    engine::KeyValueStore& store() { return *store_; }
    const Options& options() const { return options_; }

    // Steps each later layer adds to a fresh start, after the engine exists and
    // before the scene loads (systems, services).
    using Installer = std::function<void(GameApp&)>;
    static void AddInstaller(Installer installer);

    static constexpr const char* kGameScene = "Scenes/Game";

    // State that outlives a restart (the queued ad outcomes, say): one per type, made on first use.
    template <typename T>
    std::shared_ptr<T> Carried() {
        auto& p = carried_[std::type_index(typeid(T))];
        if (!p) p = std::make_shared<T>();
        return std::static_pointer_cast<T>(p);
    }

    // What ShowLoadingScreen puts on screen of the game scene.
    static constexpr const char* kLoadingScreenParts[] = {"Main Camera", "Canvas/LoadingScreen"};

private:
    void Configure();
    bool OpenStore(std::string* error);
    void MakeEngine();
    void InstallLayers();
    bool BuildGameScene(std::string* error);
    bool CheckStartLevel(std::string* error);
    // One piece of a start in pieces.
    Starting StartPiece(std::string* error);
    bool startLevelOnScreen();
    static constexpr int kMaxStartLevelFrames = 15 * 60;

    enum class Stage { Idle, Store, Layers, Files, Screens, Scene, Level, WaitForLevel };
    Stage stage_ = Stage::Idle;
    std::vector<std::string> filesToRead_, screensToBuild_;
    std::size_t filesRead_ = 0;
    int framesWaited_ = 0;
    engine::Ref<engine::SceneObject> loadingScreenAlone_;

    Options options_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    bool firstStart_ = true;
    bool lostWrites_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> carried_;
};

}  // namespace app
