#include "app/PointerInput.h"

namespace app {
namespace {
PointerState g_latest;
PointerSink g_sink;
}  // namespace

void SetPointerSink(PointerSink sink) { g_sink = std::move(sink); }
const PointerState& LatestPointer() { return g_latest; }

void PublishPointer(const PointerState& state) {
    const unsigned sequence = g_latest.sequence + 1;
    g_latest = state;
    g_latest.sequence = sequence;
    if (g_sink) g_sink(g_latest);
}

}  // namespace app
