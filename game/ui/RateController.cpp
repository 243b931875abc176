/*
 * Decides after a win whether to offer the rating card, and opens it half a second later.
 * CheckRateStatus hands the current level, the level of the last offer and the stored rate flag to
 * IsRateDue, then records the new offer.
 */
#include "game/ui/RateController.h"

#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"
#include "game/level/GameController.h"
#include "game/ui/RatePopup.h"

ENGINE_COMPONENT(RateController);

void RateController::Describe(engine::TypeInfo<RateController>& t) {
    t.Field("ratePopup", &RateController::ratePopup).Method("CheckRateStatus", &RateController::CheckRateStatus);
}

bool RateController::HasRate() { return SectionSettings::GetFlag(HasRateKey, 0); }
void RateController::HasRate(bool value) { SectionSettings::SetFlag(HasRateKey, value); }
int RateController::RateLevel() { return SectionSettings::GetIntInRange(RateLevelKey, 0, 0, SectionSettings::TotalLevel); }
void RateController::RateLevel(int value) {
    if (engine::KeyValueStore* s = SectionSettings::Store()) s->SetInt(RateLevelKey, value);
}

// `rateLevel < level` is what limits each trigger to one offer: with 6 stored, level 6 fails the
// test while 16 still passes.
bool RateController::IsRateDue(int level, int rateLevel, bool hasRate) {
    return (level == 6 || level == 16 || level == 36) && rateLevel < level && !hasRate;
}

void RateController::CheckRateStatus() {
    GameController* gc = GameController::Instance();
    // Without a GameController the level is 0, which is no trigger level, so nothing is shown.
    const int level = gc ? gc->CurrentLevelID() : 0;
    if (!IsRateDue(level, RateLevel(), HasRate())) return;
    ShowRatePopup();
    // Stored before the card even opens, so a trigger level asks only once.
    RateLevel(level);
}

void RateController::ShowRatePopup() {
    // The delayed call holds a Ref and looks the card up again when it fires, so a card destroyed
    // in the meantime is skipped.
    engine::Ref<::RatePopup> popup = ratePopup;
    TaskUtil::Delay(this, [popup] {
        if (::RatePopup* p = popup.get()) p->OnOpen();
    }, 0.5f);
}
