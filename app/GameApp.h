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

private:
    Options options_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    bool firstStart_ = true;
    bool lostWrites_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> carried_;
};

}  // namespace app
