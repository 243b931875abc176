/*
 * Runs actions after a delay, fades skeletons over several frames, and offers small rounding and
 * image-sizing helpers. The component versions check their arguments, then start the matching IE
 * routine on the component, whose lifetime bounds the work. Nothing is shared between calls, so
 * two fades on one skeleton would both set its alpha.
 */
#include "game/foundation/TaskUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void TaskUtil::Delay(float delayTime, Callback<> callback) {
    engine::DelayedCall(delayTime, [callback] { callback(); });
}

engine::RoutineHandle TaskUtil::Delay(engine::Component* mon, std::function<void()> action, float time) {
    // Without a component the handle is empty and the action never runs.
    if (!mon) return {};
    return mon->StartRoutine(IEDelay(time, std::move(action)));
}

// Parameters are taken by value because the routine outlives the call that started it; references
// could dangle after the wait.
engine::Routine TaskUtil::IEDelay(float time, std::function<void()> action) {
    co_await engine::Wait(time);
    if (action) action();
}

// Round(0.125f, 2) scales to 12.5, goes to the even 12 and returns 0.12.
float TaskUtil::Round(float value, int digits) {
    const float scale = std::pow(10.0f, static_cast<float>(digits));
    // nearbyint rounds halves to even under the default rounding mode.
    return std::nearbyint(value * scale) / scale;
}

engine::RoutineHandle TaskUtil::FadeSkeleton(engine::Component* mon, engine::SkeletonPlayer* skeleton, float duration,
                                             bool fadeIn, std::function<void()> action) {
    if (!mon || !skeleton) return {};
    // Passes a Ref, not the raw pointer, because the skeleton may be destroyed between frames; the
    // routine tests it again after each wait.
    return mon->StartRoutine(IEFadeSkeleton(skeleton->ref<engine::SkeletonPlayer>(), duration, fadeIn, std::move(action)));
}

engine::Routine TaskUtil::IEFadeSkeleton(engine::Ref<engine::SkeletonPlayer> skeleton, float duration, bool fadeIn,
                                         std::function<void()> action) {
    if (!skeleton) co_return;
    if (fadeIn) {
        if (skeleton->GetAlpha() == 1.0f) co_return;
        float counter = 0;
        // Starts from alpha 0. With a zero duration the loop is skipped, which also avoids the
        // division, and alpha goes straight to 1.
        while (counter < duration) {
            if (!skeleton) co_return;
            skeleton->SetAlpha(counter / duration);
            co_await engine::NextFrame();
            counter += engine::Time::deltaTime();
        }
        if (!skeleton) co_return;
        skeleton->SetAlpha(1);
    } else {
        float value = 1;
        while (value > 0) {
            if (!skeleton) co_return;
            skeleton->SetAlpha(value);
            co_await engine::NextFrame();
            // A zero duration would never step down: treat it as one frame.
            value -= duration > 0 ? engine::Time::deltaTime() / duration : 1.0f;
        }
        if (!skeleton) co_return;
        skeleton->SetAlpha(0);
    }
    if (action) action();
}

// For 200 by 100 and max 50 the ratio is 0.25, giving 50 by 25. An empty size returns 1 to avoid
// dividing by zero.
float TaskUtil::CaculateRatioImageContent(engine::Vec2 size, float max) {
    const float larger = std::max(size.x, size.y);
    return larger > 0 ? max / larger : 1.0f;
}

void TaskUtil::ResizeImage(engine::ui::Image* image, float max) {
    if (!image) return;
    image->SetNativeSize();
    auto* rect = image->gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const engine::Vec2 size = rect->sizeDelta();
    rect->setSizeDelta(size * CaculateRatioImageContent(size, max));
}
