#pragma once
// The two kinds of delayed call, and small helpers every feature uses.
//  - Delay(seconds, callback): a global delayed call. It belongs to no scene
//    object and fires even if whoever asked for it is gone.
//  - Delay(component, action, seconds): a timed routine on the component; it
//    dies, without running the action, with the component or its object.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/foundation/Callback.h"

namespace engine {
class SkeletonPlayer;
namespace ui {
class Image;
}
}  // namespace engine

class TaskUtil {
public:
    static void Delay(float delayTime, Callback<> callback);
    static engine::RoutineHandle Delay(engine::Component* mon, std::function<void()> action, float time);
    static engine::Routine IEDelay(float time, std::function<void()> action);
    // Fades a skeleton's colour alpha in (from where it is, unless it is
    // already fully opaque) or out (always from 1), one step a frame.
    static engine::RoutineHandle FadeSkeleton(engine::Component* mon, engine::SkeletonPlayer* skeleton, float duration,
                                              bool fadeIn, std::function<void()> action);
    static engine::Routine IEFadeSkeleton(engine::Ref<engine::SkeletonPlayer> skeleton, float duration, bool fadeIn,
                                          std::function<void()> action);
    // Sizes an interface image to its sprite's own size, then scales it so
    // that its larger side is `max`, keeping its proportions.
    static void ResizeImage(engine::ui::Image* image, float max);
    // Multiplies by 10^digits, rounds to the nearest integer with exact halves
    // going to the even neighbour, divides back; single precision throughout.
    static float Round(float value, int digits);

private:
    static float CaculateRatioImageContent(engine::Vec2 size, float max);
};
