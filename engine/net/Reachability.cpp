/*
 * Answers whether the network can be reached from an atomic override when one is set, and
 * otherwise from a fresh walk over the system's interface list, so nothing is cached between
 * calls.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace engine {
namespace {
// -1 none, 0 unreachable, 1 reachable; read from download threads too.
std::atomic<int> g_override{-1};
}  // namespace

bool Reachability::IsReachable() {
    // Loaded once, so the test and the result use the same value even if another thread changes
    // it.
    const int o = g_override.load();
    return o >= 0 ? o == 1 : InterfacesUp();
}

void Reachability::SetOverride(std::optional<bool> reachable) { g_override = reachable ? (*reachable ? 1 : 0) : -1; }

std::optional<bool> Reachability::Override() {
    const int o = g_override.load();
    if (o < 0) return std::nullopt;
    return o == 1;
}

bool Reachability::InterfacesUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // getifaddrs may list an interface without an address.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

}  // namespace engine
