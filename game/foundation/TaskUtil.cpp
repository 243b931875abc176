#include "game/foundation/TaskUtil.h"

#include <cmath>

#include "engine/core/DelayedCalls.h"

void TaskUtil::Delay(float delayTime, Callback<> callback) {
    engine::DelayedCall(delayTime, [callback] { callback(); });
}

engine::RoutineHandle TaskUtil::Delay(engine::Component* mon, std::function<void()> action, float time) {
    if (!mon) return {};
    return mon->StartRoutine(IEDelay(time, std::move(action)));
}

engine::Routine TaskUtil::IEDelay(float time, std::function<void()> action) {
    co_await engine::Wait(time);
    if (action) action();
}

float TaskUtil::Round(float value, int digits) {
    const float scale = std::pow(10.0f, static_cast<float>(digits));
    // nearbyint rounds halves to even under the default rounding mode.
    return std::nearbyint(value * scale) / scale;
}
