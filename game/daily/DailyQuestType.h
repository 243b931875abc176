/*
 * Names the four play counters and pairs each with its text form, for engine code that looks enum
 * names up through EnumNames.
 */
#pragma once
// The play counter a daily quest watches.
#include "engine/core/TypeInfo.h"

enum class DailyQuestType { LoginToTheGame = 0, WinTheGame = 1, UseTheHint = 2, PassTheLevel = 3 };

template <>
struct engine::EnumNames<DailyQuestType> {
    // A value added to the enum needs its own pair here too.
    static constexpr std::pair<DailyQuestType, const char*> values[] = {{DailyQuestType::LoginToTheGame, "LoginToTheGame"},
                                                                       {DailyQuestType::WinTheGame, "WinTheGame"},
                                                                       {DailyQuestType::UseTheHint, "UseTheHint"},
                                                                       {DailyQuestType::PassTheLevel, "PassTheLevel"}};
};
