#include "game/rewards/anger/TrophyAngry.h"

#include "game/foundation/SectionSettings.h"

ENGINE_COMPONENT(TrophyAngry);

void TrophyAngry::UpdateSprite() {
    const int count = SectionSettings::AmountAngryWinLevel();
    // No point earned yet is an empty bar, not a full one.
    if (count <= 0) return;
    const int m = count % 4;
    if (m == 0 || Point < m) Play("on");
}

void TrophyAngry::ResetSprite() { Play("off"); }

void TrophyAngry::Play(const char* animation) {
    if (engine::SkeletonGraphic* gift = _giftSkeleton.get()) gift->SetAnimation(0, animation, true);
}
