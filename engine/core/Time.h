#pragma once
// Frame time. The engine advances it once per frame; components read it.
#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    double time = 0, unscaledTimeD = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, unscaledTime = 0, timeScale = 1;
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
};
}  // namespace detail

class Time {
public:
    static float time() { return s_.time; }                      // scaled game time since start
    static float deltaTime() { return s_.deltaTime; }            // scaled time of this frame
    static float unscaledTime() { return s_.unscaledTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float timeScale() { return s_.timeScale; }
    static void setTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static std::int64_t frameCount() { return s_.frameCount; }
    static int targetFrameRate() { return s_.targetFrameRate; }  // -1: as fast as the display allows
    static void setTargetFrameRate(int fps) { s_.targetFrameRate = fps; }

    // Called by the frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void Reset();

private:
    static inline detail::TimeState s_;
};

}  // namespace engine
