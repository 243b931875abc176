/*
 * Shows one chest of the trophy bar and pays its coins when it is tapped with enough points
 * earned. Two stored records close a chest: its own flag, and the mark of the last chest claimed,
 * which also closes the chests below it. The daily reset in DailyQuestController clears both.
 */
#include "game/daily/DailyQuestTrophy.h"

#include "game/daily/DailyPopup.h"
#include "game/daily/DailyQuestController.h"
#include "game/foundation/SectionSettings.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(DailyQuestTrophy);

void DailyQuestTrophy::Describe(engine::TypeInfo<DailyQuestTrophy>& t) {
    t.Field("_giftSkeleton", &DailyQuestTrophy::_giftSkeleton)
        .Field("_button", &DailyQuestTrophy::_button)
        .Field("_point", &DailyQuestTrophy::_point)
        .Field("_coinEarn", &DailyQuestTrophy::_coinEarn)
        .Field("_giftImage", &DailyQuestTrophy::_giftImage)
        .Field("_offSprite", &DailyQuestTrophy::_offSprite)
        .Field("_onSprite", &DailyQuestTrophy::_onSprite)
        .Field("_unlockSprite", &DailyQuestTrophy::_unlockSprite)
        .Method("OnTrophyClick", &DailyQuestTrophy::OnTrophyClick);
}

namespace {
std::string ClaimKey(int point) { return SettingsKey::TrophyIDPrefix + std::to_string(point); }
}  // namespace

bool DailyQuestTrophy::IsClaim() const { return SectionSettings::GetFlag(ClaimKey(_point), 0); }
void DailyQuestTrophy::IsClaim(bool value) { SectionSettings::SetFlag(ClaimKey(_point), value); }
bool DailyQuestTrophy::CanClaim() const {
    return !IsClaim() && DailyQuestController::TrophyPointEarned() >= _point;
}

// An empty sprite name keeps the current picture; the animation is set regardless.
void DailyQuestTrophy::Show(const std::string& animation, const std::string& sprite) {
    state_ = animation;
    if (engine::SkeletonGraphic* gift = _giftSkeleton.get()) gift->SetAnimation(0, animation, true);
    if (engine::ui::Image* picture = _giftImage.get(); picture && !sprite.empty()) picture->SetSprite(sprite);
}

void DailyQuestTrophy::UpdateUI() {
    // A chest that is inactive in the scene isn't redrawn and needs another UpdateUI once visible.
    // This is why DailyPopup::OnOpen activates the popup before it refreshes.
    if (!gameObject().activeInHierarchy()) return;
    engine::ui::Button* button = _button.get();
    if (button) button->SetInteractable(false);
    // With chests at 20 and 50, claiming the one at 50 stores 50, and the one at 20 then shows
    // "off" even if its own flag was never set.
    if (IsClaim() || DailyQuestController::TrophyPointClaim() >= _point) {
        Show("off", _offSprite);
    } else if (DailyQuestController::TrophyPointEarned() >= _point) {
        Show("unlock", _unlockSprite);
        if (button) button->SetInteractable(true);
    } else {
        Show("on", _onSprite);
    }
}

void DailyQuestTrophy::OnTrophyClick() {
    // A chest at or below the claimed mark is turned away here, so a tap can only raise that mark.
    if (!CanClaim() || DailyQuestController::TrophyPointClaim() >= _point) return;
    // Both records are written before the coins are sent flying, so another tap finds the chest
    // closed.
    IsClaim(true);
    DailyQuestController::TrophyPointClaim(_point);
    UIController* ui = UIController::Instance();
    DailyPopup* popup = ui->DailyPopup.get();
    // Every chest, not just this one: the smaller ones close with it.
    if (DailyQuestController* quests = popup ? popup->DailyQuestController.get() : nullptr)
        quests->UpdateTrophy();
    else
        UpdateUI();
    if (popup) popup->ShowHideNotification();
    ui->StartFlyViewCoin(transform().position(), _coinEarn, nullptr, nullptr);
}
