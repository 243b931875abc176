// Reachability in the browser: a page has no network interfaces to look at, so
// what the browser says (navigator.onLine, then its online and offline events)
// stands for them. `--offline` and the automation's `network` command still
// override it, as in the desktop build.
#include "engine/net/Reachability.h"

#include <emscripten.h>

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {
// -1 none, 0 unreachable, 1 reachable; read from other threads too.
std::atomic<int> g_override{-1};
// What the browser last said; written by the page's events through its address.
std::atomic<int> g_browserOnline{1};
static_assert(sizeof(std::atomic<int>) == 4 && std::atomic<int>::is_always_lock_free);
}  // namespace
}  // namespace engine

// clang-format off
EM_JS(void, tapstory_watch_online, (int* online), {
    if (typeof navigator === "undefined" || typeof addEventListener !== "function") return;
    var update = function(log) {
        var now = navigator.onLine ? 1 : 0;
        Atomics.store(HEAP32, online >> 2, now);
        if (log) _tapstory_online_changed(now);
    };
    update(false);
    addEventListener("online", function() { update(true); });
    addEventListener("offline", function() { update(true); });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tapstory_online_changed(int online) {
    engine::Log::Debug(online ? "The browser reports the network back" : "The browser reports no network");
}

namespace engine {
namespace {
// Global constructors run on the page's main thread, where its events arrive.
[[maybe_unused]] const bool g_watching = [] {
    tapstory_watch_online(reinterpret_cast<int*>(&g_browserOnline));
    return true;
}();
}  // namespace

bool Reachability::IsReachable() {
    const int o = g_override.load();
    return o >= 0 ? o == 1 : InterfacesUp();
}

void Reachability::SetOverride(std::optional<bool> reachable) { g_override = reachable ? (*reachable ? 1 : 0) : -1; }

std::optional<bool> Reachability::Override() {
    const int o = g_override.load();
    if (o < 0) return std::nullopt;
    return o == 1;
}

bool Reachability::InterfacesUp() { return g_browserOnline.load() == 1; }

}  // namespace engine
