#pragma once
// One gift marker on the anger bar. It lights ("on") once the bar has passed
// its place in the current cycle of four wins and stays lit until the bar is
// reset after its reward popup.
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

class TrophyAngry : public engine::Component {
public:
    engine::Ref<engine::SkeletonGraphic> _giftSkeleton;
    // The marker's place on the bar: with the points at m in the cycle (1 to
    // 3), markers below m are lit; a full bar (m = 0) lights them all.
    int Point = 0;

    // Lights the marker when its place is reached; never switches it off.
    void UpdateSprite();
    void ResetSprite();

    static void Describe(engine::TypeInfo<TrophyAngry>& t) {
        t.Field("_giftSkeleton", &TrophyAngry::_giftSkeleton).Field("Point", &TrophyAngry::Point);
    }

private:
    void Play(const char* animation);
};
