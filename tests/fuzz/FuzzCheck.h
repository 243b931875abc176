#pragma once
// What every fuzz target shares: a property that does not hold stops the run
// with the input that broke it (libFuzzer saves it as a crash artifact).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace fuzzsupport {

[[noreturn]] inline void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "property broken: %s\n  %s\n", what, detail.c_str());
    std::abort();
}

// The log is kept in memory for tests; a fuzz run would only grow it.
inline void Quiet() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
}

// Drops what an input logged before the input ends: lines kept past it look to
// libFuzzer like a leak, and it then runs a full leak check after every such
// input, which makes the run a hundred times slower.
inline void ForgetLog() { engine::Log::Clear(); }

}  // namespace fuzzsupport

#define FUZZ_CHECK(cond, detail)                             \
    do {                                                     \
        if (!(cond)) ::fuzzsupport::Broken(#cond, (detail)); \
    } while (0)
