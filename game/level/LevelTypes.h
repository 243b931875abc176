#pragma once
// The game's state, a level's stored state, and one entry of the level catalogue.
#include <string>

#include "engine/core/TypeInfo.h"

enum class GameState { UI = 0, GamePlay = 1, Finish = 2, Ready = 3 };
enum class LevelState { Null = 0, Lock = 1, Unlock = 2, Pass = 3 };

template <>
struct engine::EnumNames<GameState> {
    static constexpr std::pair<GameState, const char*> values[] = {
        {GameState::UI, "UI"}, {GameState::GamePlay, "GamePlay"}, {GameState::Finish, "Finish"}, {GameState::Ready, "Ready"}};
};
template <>
struct engine::EnumNames<LevelState> {
    static constexpr std::pair<LevelState, const char*> values[] = {
        {LevelState::Null, "Null"}, {LevelState::Lock, "Lock"}, {LevelState::Unlock, "Unlock"}, {LevelState::Pass, "Pass"}};
};

// One level of the series. `id` is zero-based: level n is Levels[n - 1].
class LevelData {
public:
    int id = 0;
    explicit LevelData(int index = 0) : id(index) {}

    // Read from the store on first use, then cached; written through at once.
    LevelState State();
    void State(LevelState value);

    static std::string StoreKey(int index);

private:
    LevelState state = LevelState::Null;
};
