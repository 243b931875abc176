/*
 * Draws one daily quest and pays its points when claimed. UpdateUI copies the matching counter
 * into earned, and CanClaim compares that copy with the target, so a changed counter counts only
 * after a refresh. The claim flag is kept in the settings under the quest's ID; claiming sets it,
 * adds the points and redraws the chests, the badge and this item.
 */
#include "game/daily/DailyQuestItemView.h"

#include <algorithm>

#include "game/daily/DailyPopup.h"
#include "game/daily/DailyQuestController.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/ui/GamePlay.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(DailyQuestItemView);

void DailyQuestItemView::Describe(engine::TypeInfo<DailyQuestItemView>& t) {
    t.Field("ID", &DailyQuestItemView::ID)
        .Field("Type", &DailyQuestItemView::Type)
        .Field("_pointEarned", &DailyQuestItemView::_pointEarned)
        .Field("_amount", &DailyQuestItemView::_amount)
        .Field("_progressImage", &DailyQuestItemView::_progressImage)
        .Field("_btnClaim", &DailyQuestItemView::_btnClaim)
        .Field("_btnGoto", &DailyQuestItemView::_btnGoto)
        .Field("_btnTick", &DailyQuestItemView::_btnTick)
        .Field("_progressText", &DailyQuestItemView::_progressText)
        .Method("OnClaimButtonClick", &DailyQuestItemView::OnClaimButtonClick)
        .Method("OnGotoButtonClick", &DailyQuestItemView::OnGotoButtonClick);
}

namespace {
// The ID is all that tells one quest's flag from another's, so two quests with the same ID would
// share one claim.
std::string ClaimKey(int id) { return SettingsKey::DailyQuestIDPrefix + std::to_string(id); }
DailyPopup* Popup() {
    UIController* ui = UIController::Existing();
    return ui ? ui->DailyPopup.get() : nullptr;
}
}  // namespace

bool DailyQuestItemView::IsClaim() const { return SectionSettings::GetFlag(ClaimKey(ID), 0); }
void DailyQuestItemView::IsClaim(bool value) { SectionSettings::SetFlag(ClaimKey(ID), value); }

void DailyQuestItemView::UpdateUI() {
    // All three buttons go off first, so whichever branch follows leaves at most one showing.
    for (const auto* button : {&_btnClaim, &_btnGoto, &_btnTick})
        if (engine::SceneObject* o = button->get()) o->SetActive(false);
    switch (Type) {
        case DailyQuestType::LoginToTheGame: earned = 1; break;
        case DailyQuestType::WinTheGame: earned = DailyQuestController::AmountWinLevel(); break;
        case DailyQuestType::UseTheHint: earned = DailyQuestController::AmountUseHint(); break;
        case DailyQuestType::PassTheLevel: earned = DailyQuestController::AmountPassLevel(); break;
    }
    // The count shown stops at the target: 5 earned of 3 reads 3/3. It is set before the claimed
    // case returns, so a finished quest shows it too.
    if (engine::ui::TextLabel* text = _progressText.get())
        text->SetText(std::to_string(std::min(earned, _amount)) + "/" + std::to_string(_amount));
    engine::ui::Image* progress = _progressImage.get();
    if (IsClaim()) {
        if (progress) progress->SetFillAmount(1);
        if (engine::SceneObject* tick = _btnTick.get()) tick->SetActive(true);
        return;
    }
    // 2 of 3 fills about 0.67 and shows the go button; 3 of 3 fills the bar and shows the claim
    // button. A target of 0 or less takes the full bar without dividing.
    if (progress)
        progress->SetFillAmount(_amount > 0 ? std::clamp(static_cast<float>(earned) / _amount, 0.0f, 1.0f) : 1.0f);
    if (engine::SceneObject* next = (earned < _amount ? _btnGoto : _btnClaim).get()) next->SetActive(true);
}

void DailyQuestItemView::OnClaimButtonClick() {
    // A tap that lands after the quest was claimed, or before it is complete, pays nothing.
    if (!CanClaim()) return;
    // Marked before the points are added, so a second tap is stopped by the check above.
    IsClaim(true);
    DailyQuestController::TrophyPointEarned(
        SectionSettings::AddCount(DailyQuestController::TrophyPointEarned(), _pointEarned));
    DailyPopup* popup = Popup();
    if (DailyQuestController* controller = popup ? popup->DailyQuestController.get() : nullptr)
        controller->UpdateTrophy();
    if (popup) popup->ShowHideNotification();
    UpdateUI();
}

void DailyQuestItemView::OnGotoButtonClick() {
    // The callback captures nothing and looks the screens up again when it runs, so it doesn't
    // depend on this item. Popup and menu close before the level loads and the play screen opens.
    UIController::Instance()->StartFadeScreen(Callback<>([] {
        UIController* ui = UIController::Instance();
        if (DailyPopup* popup = ui->DailyPopup.get()) popup->OnClose();
        if (MainMenu* menu = ui->MainMenu.get()) menu->OnClose();
        if (GameController* gc = GameController::Instance()) gc->LoadLevel(SectionSettings::LastLevel(), false);
        if (GamePlay* hud = ui->GamePlay.get()) hud->OnOpen();
    }));
}
