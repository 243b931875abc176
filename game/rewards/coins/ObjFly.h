#pragma once
// One flying sprite (a coin on its way to the counter). It has at most one
// flight at a time; a new flight replaces the running one. Flights move only
// x and y: the sprite keeps its z.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Routine.h"
#include "game/foundation/Callback.h"

class ObjFly : public engine::Component {
public:
    // Straight, eased out, ending exactly on `position`.
    void FlyTo(engine::Vec3 position, float duration, Callback<> callBack);
    // Curved towards a target that may move; odd and even indices bend differently.
    void FlyTo(engine::Ref<engine::Transform> target, float duration, Callback<> callBack, int index);
    void FlySlowDownTo(engine::Vec3 position, float duration);

    static void Describe(engine::TypeInfo<ObjFly>&) {}

private:
    void Restart(engine::Routine flight);
    engine::Routine StraightFlight(engine::Vec3 target, float duration, Callback<> callBack);
    engine::Routine CurvedFlight(engine::Ref<engine::Transform> target, float duration, Callback<> callBack, int index);
    void SetXY(engine::Vec2 p);
    engine::RoutineHandle coFly;
};
