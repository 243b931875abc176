#pragma once
// The care object of a room: the pet as it is cared for. Each care item of
// the room has an entry here naming its animation, the spot the pet goes to
// and the objects that show while the care plays (bubbles, notes, a plate).
#include <string>
#include <vector>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "game/rooms/care/TakecareItemData.h"

class TakecareItem : public engine::Component {
public:
    std::vector<TakecareItemData> Datas;
    engine::Ref<engine::SkeletonAnimation> _skeletonAnimation;
    std::string idleAnim = "idle";    // looped between cares
    float showObjectsSeconds = 2.5f;  // how long the shown objects stay when the care has no animation

    // Plays the care of the entry with the same group and id.
    void Takecare(const TakecareItemData& data);

    static void Describe(engine::TypeInfo<TakecareItem>& t);

private:
    engine::Routine EndCareAfter(float seconds);
    void EndCare();
    std::vector<engine::Ref<engine::SceneObject>> shown_;
    engine::RoutineHandle ending_;
    bool homeTaken_ = false;
    engine::Vec3 home_{};
};
