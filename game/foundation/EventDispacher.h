#pragma once
// The string-keyed event dispatcher. EventDispacher<> carries Callback<>
// handlers, EventDispacher<T> and EventDispacher<T, U> carry one or two
// arguments; each form (and each argument type) has its own table, so a name
// subscribed in one does not exist for the others.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "game/foundation/Callback.h"

template <typename... Args>
class EventDispacher {
public:
    static void AddListener(const std::string& eventType, Callback<Args...> handler) {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        t.handlers[eventType].push_back(std::move(handler));
    }

    // Removes the last subscription of `handler`; the entry goes with its last handler.
    static void RemoveListener(const std::string& eventType, const Callback<Args...>& handler) {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        auto it = t.handlers.find(eventType);
        if (it == t.handlers.end()) return;
        auto& list = it->second;
        for (auto h = list.rbegin(); h != list.rend(); ++h)
            if (*h == handler) {
                list.erase(std::next(h).base());
                break;
            }
        if (list.empty()) t.handlers.erase(it);
    }

    // Calls every handler in subscription order, on the caller's thread. The
    // list is copied under the lock first, so a handler may subscribe or
    // unsubscribe while it runs without breaking the walk.
    static void Dispatch(const std::string& eventType, Args... args) {
        std::vector<Callback<Args...>> handlers;
        {
            Table& t = table();
            std::lock_guard lock(t.mutex);
            auto it = t.handlers.find(eventType);
            if (it == t.handlers.end()) return;
            handlers = it->second;
        }
        for (const auto& h : handlers) h(args...);
    }

    static bool HasListeners(const std::string& eventType) {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        return t.handlers.count(eventType) != 0;
    }
    // Forgets every subscription (a fresh launch of the game starts with none).
    static void Clear() {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        t.handlers.clear();
    }

private:
    struct Table {
        std::mutex mutex;
        std::map<std::string, std::vector<Callback<Args...>>> handlers;
    };
    static Table& table() {
        static Table t;
        return t;
    }
};

// Event names the game dispatches.
namespace EventName {
inline constexpr const char* On_Hat_Changed = "On_Hat_Changed";
inline constexpr const char* On_Skin_Changed = "On_Skin_Changed";
inline constexpr const char* On_Vehicle_Changed = "On_Vehicle_Changed";
inline constexpr const char* On_Start_Move = "On_Start_Move";
inline constexpr const char* On_Lose = "On_Lose";
inline constexpr const char* On_Win = "On_Win";
}  // namespace EventName
