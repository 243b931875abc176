/*
 * Advances the shared frame clock, summing unscaled seconds in a double so that long sessions do
 * not lose small frame steps.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    s_.unscaledDeltaTime = unscaledDelta;
    s_.deltaTime = unscaledDelta * s_.timeScale;
    s_.unscaledTimeD += unscaledDelta;
    s_.unscaledTime = static_cast<float>(s_.unscaledTimeD);
    s_.time += s_.deltaTime;
    s_.frameCount++;
}

void Time::Reset() { s_ = detail::TimeState{}; }

}  // namespace engine
