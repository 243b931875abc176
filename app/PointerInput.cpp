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

void WindowToScreen(int wx, int wy, int windowW, int windowH, int screenW, int screenH, float& x, float& y) {
    // High-DPI windows have more drawable pixels than window points. A window
    // that reports no size yet is taken as one point per pixel. A point stands
    // for its middle.
    const float w = static_cast<float>(windowW > 0 ? windowW : screenW);
    const float h = static_cast<float>(windowH > 0 ? windowH : screenH);
    WindowFractionToScreen((static_cast<float>(wx) + 0.5f) / w, (static_cast<float>(wy) + 0.5f) / h, screenW, screenH,
                           x, y);
}

void WindowFractionToScreen(float fx, float fy, int screenW, int screenH, float& x, float& y) {
    x = fx * static_cast<float>(screenW);
    y = (1.0f - fy) * static_cast<float>(screenH);
}

}  // namespace app
