#pragma once
// A test's own HTTP server on 127.0.0.1: bound to a free port and serving from
// a thread of its own until it is stopped.
#include <httplib.h>

#include <thread>

#include "tests/support/Wait.h"

namespace testsupport {

inline void StopServing(httplib::Server& server, std::thread& thread) {
    server.stop();
    if (thread.joinable()) thread.join();
}

// Starts serving; answers the port, or 0 when no port could be bound or the server never came up
// (nothing then runs).
inline int ServeLocally(httplib::Server& server, std::thread& thread) {
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 0;
    thread = std::thread([&server] { server.listen_after_bind(); });
    if (!WaitUntil([&server] { return server.is_running(); })) {
        StopServing(server, thread);
        return 0;
    }
    return port;
}

}  // namespace testsupport
