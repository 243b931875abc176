/*
 * Runs the popup around a LuckySpin that it creates once and listens to. A tap goes to the
 * LuckySpin, which calls back when the wheel starts (buttons shrink away) and when it stops (the
 * result pops up). The prize is granted only after that pop has finished, and Collect's callback
 * then closes the panel and brings the buttons back. isSpinning guards the time the wheel turns,
 * resultShown_ the time between granting and closing. Tween callbacks hold a Ref and look it up
 * again, because the popup may be gone when they run.
 */
#include "game/rewards/spin/SpinPopup.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/TaskUtil.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(SpinPopup);

void SpinPopup::Describe(engine::TypeInfo<SpinPopup>& t) {
    t.Field("btnClose", &SpinPopup::btnClose)
        .Field("btnSpin", &SpinPopup::btnSpin)
        .Field("panelResult", &SpinPopup::panelResult)
        .Field("panelResultBG", &SpinPopup::panelResultBG)
        .Field("resultItem", &SpinPopup::resultItem)
        .Field("resultItemImage", &SpinPopup::resultItemImage)
        .Field("resultItemAmount", &SpinPopup::resultItemAmount)
        .Field("resultSkin", &SpinPopup::resultSkin)
        .Field("resultSkinImage", &SpinPopup::resultSkinImage)
        .Field("wheel", &SpinPopup::wheel)
        .Field("_container", &SpinPopup::_container)
        .Field("isSpinning", &SpinPopup::isSpinning)
        .Field("isOpenMain", &SpinPopup::isOpenMain)
        .Method("OnOpen", &SpinPopup::OnOpen)
        .Method("OnClickSpin", &SpinPopup::OnClickSpin)
        .Method("OnClickClose", &SpinPopup::OnClickClose)
        .Method("OnClickClosePanelResult", &SpinPopup::OnClickClosePanelResult)
        .Method("OnClickUseNewSkin", &SpinPopup::OnClickUseNewSkin);
}

namespace {

// The clip is named by a pointer to member and read from the sound manager only at the moment of
// playing; with no manager there is no sound.
void PlayClip(engine::AudioClipPtr SoundManager::*clip) {
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->*clip);
}

// Null for an unassigned button; SetScale and the button loops skip null, so the buttons may be
// left empty.
engine::Transform* TransformOf(const engine::Ref<BaseButton>& button) {
    BaseButton* b = button.get();
    return b ? &b->transform() : nullptr;
}

void SetScale(engine::Transform* t, float scale) {
    if (t) t->setLocalScale({scale, scale, scale});
}

CoinContainer* Coins() {
    UIController* ui = UIController::Instance();
    return ui ? ui->CoinContainer.get() : nullptr;
}

}  // namespace

void SpinPopup::Awake() {
    if (!wheel)
        if (auto* w = gameObject().GetComponentInChildren<engine::ui::PrizeWheel>(true))
            wheel = w->ref<engine::ui::PrizeWheel>();
    if (!wheel) engine::Log::Error("SpinPopup on '" + gameObject().name() + "' has no prize wheel");
    // Comes after the wheel lookup, because the LuckySpin takes the wheel when it is built and is
    // never rebuilt.
    Spin();
}

// Builds the LuckySpin on the first call and returns the same one afterwards, so both callbacks
// are in place before any tap reaches it.
LuckySpin& SpinPopup::Spin() {
    if (spin_) return *spin_;
    spin_ = std::make_unique<LuckySpin>(wheel);
    // The turn of play lives with this component, so its callbacks may use it freely.
    spin_->onSpinStart = [this] { OnSpinStart(); };
    spin_->onResult = [this](RewardSpin& prize) {
        OnSpinComplete(prize);
        // Lowered only once the result is set up; the buttons are still at scale 0 then and return
        // through ShowButtons.
        isSpinning = false;
    };
    return *spin_;
}

// Staggers the entrance: the spin button grows from 0 to 0.25 s, then after a pause the close
// button grows from 0.5 to 0.75 s, while the container fades in over the first 0.5 s. isOpen is
// kept for OnClickClose, which decides by it what happens to the coin counter.
void SpinPopup::OnOpen(bool isOpen) {
    isOpenMain = isOpen;
    gameObject().SetActive(true);
    if (CoinContainer* coins = Coins()) coins->Show();
    if (engine::ui::CanvasGroup* group = _container.get()) {
        group->SetAlpha(0);
        engine::Tweens::Fade(*group, 1, 0.5f);
    }

    engine::Transform* spinButton = TransformOf(btnSpin);
    engine::Transform* closeButton = TransformOf(btnClose);
    SetScale(spinButton, 0);
    SetScale(closeButton, 0);
    ResetResultPanel();

    if (!spinButton) return;
    engine::Ref<SpinPopup> self = ref<SpinPopup>();
    engine::Tweens::Scale(*spinButton, 1, 0.25f).SetEase(engine::Ease::OutExpo).OnComplete([self] {
        SpinPopup* p = self.get();
        if (!p) return;
        TaskUtil::Delay(
            p,
            [p] {
                // A spin that began meanwhile keeps the popup from closing until its prize is shown.
                if (p->isSpinning) return;
                if (engine::Transform* close = TransformOf(p->btnClose)) engine::Tweens::Scale(*close, 1, 0.25f);
            },
            0.25f);
    });
}

// Puts both result containers back to scale 0 and inactive, the state from which OnSpinComplete
// grows one of them. It also clears a result left over from an earlier opening.
void SpinPopup::ResetResultPanel() {
    for (const engine::Ref<engine::SceneObject>& container : {resultItem, resultSkin}) {
        engine::SceneObject* c = container.get();
        if (!c) continue;
        SetScale(&c->transform(), 0);
        c->SetActive(false);
    }
    if (engine::SceneObject* panel = panelResult.get()) panel->SetActive(false);
    resultShown_ = false;
}

void SpinPopup::OnClickSpin() {
    // The flag rises in OnSpinStart, when the wheel starts, and not on the tap; until then
    // repeated taps are left to the LuckySpin to sort out.
    if (isSpinning) return;
    Spin().OnClickSpin();
}

void SpinPopup::OnSpinStart() {
    // Set before the buttons shrink: they stay visible for another 0.25 s, and OnClickSpin and
    // OnClickClose both refuse while it is true.
    isSpinning = true;
    for (engine::Transform* button : {TransformOf(btnSpin), TransformOf(btnClose)}) {
        if (button) engine::Tweens::Scale(*button, 0, 0.25f).SetEase(engine::Ease::InExpo);
    }
    // A global delay: the start sound plays even if the popup is not on show when a late video's reward arrives.
    TaskUtil::Delay(0.5f, Callback<>([] { PlayClip(&SoundManager::BtnStartSpin); }));
}

void SpinPopup::OnSpinComplete(RewardSpin& prize) {
    currentRewardSpin = prize.ref<RewardSpin>();
    // The panel is up before the pictures are set, so the result image has its place on screen when the
    // coin prize takes the point its coins fly from.
    if (engine::SceneObject* panel = panelResult.get()) panel->SetActive(true);
    engine::Log::Debug("Lucky spin stopped on " + prize.gameObject().name() + ": " +
                       engine::EnumName(prize.rewardType) + " " + std::to_string(prize.amount));
    if (prize.rewardType == RewardSpin::RewardType::Skin) {
        // Taken now, before Collect, during which the item piece chooses its next item.
        if (engine::ui::Image* image = resultSkinImage.get()) image->SetSprite(prize.spriteRewardMan);
        currentResultContainer = resultSkin;
    } else {
        if (engine::ui::Image* image = resultItemImage.get()) prize.SetImageReward(*image);
        if (engine::ui::TextLabel* amount = resultItemAmount.get())
            amount->SetText((prize.rewardType == RewardSpin::RewardType::Coin ? "+" : "x") +
                            std::to_string(prize.amount));
        currentResultContainer = resultItem;
    }

    if (engine::ui::Image* bg = panelResultBG.get())
        engine::Tweens::Fade(*bg, 0.8f, 0.5f).SetEase(engine::Ease::OutExpo);
    PlayClip(&SoundManager::spinCollectItem);

    engine::Ref<SpinPopup> self = ref<SpinPopup>();
    auto grant = [self] {
        SpinPopup* p = self.get();
        if (!p) return;
        PlayClip(&SoundManager::spinFx);
        // Must be set before Collect: for an item the callback can run at once, and
        // CloseResultPanel does nothing while this is false, so the panel would stay open.
        p->resultShown_ = true;
        p->Spin().Collect(Callback<>([self] {
            if (SpinPopup* q = self.get()) q->CloseResultPanel();
        }));
    };
    engine::SceneObject* container = currentResultContainer.get();
    if (!container) {
        engine::Log::Warning("SpinPopup has no result container; the prize is granted without showing it");
        grant();
        return;
    }
    container->SetActive(true);
    // Granting waits for the end of the pop, so the player sees the prize for 0.5 s before it is
    // paid.
    engine::Tweens::Scale(container->transform(), 1, 0.5f).SetEase(engine::Ease::OutExpo).OnComplete(grant);
}

// Reached from Collect's callback and from the result's buttons; the first call lowers the flag
// and later ones return. The container vanishes and the buttons start growing after 0.125 s, while
// the background fades until 0.25 s and then takes the whole panel down.
void SpinPopup::CloseResultPanel() {
    if (!resultShown_) return;
    resultShown_ = false;
    // Copied, so the delayed step hides this result even if currentResultContainer has been set to
    // another by then.
    engine::Ref<engine::SceneObject> container = currentResultContainer;
    TaskUtil::Delay(
        this,
        [this, container] {
            if (engine::SceneObject* c = container.get()) {
                SetScale(&c->transform(), 0);
                c->SetActive(false);
            }
            ShowButtons();
        },
        0.125f);
    engine::ui::Image* bg = panelResultBG.get();
    if (!bg) {
        if (engine::SceneObject* panel = panelResult.get()) panel->SetActive(false);
        return;
    }
    engine::Ref<engine::SceneObject> panel = panelResult;
    engine::Tweens::Fade(*bg, 0, 0.25f).SetEase(engine::Ease::InExpo).OnComplete([panel] {
        if (engine::SceneObject* p = panel.get()) p->SetActive(false);
    });
}

void SpinPopup::ShowButtons() {
    for (engine::Transform* button : {TransformOf(btnSpin), TransformOf(btnClose)}) {
        if (button) engine::Tweens::Scale(*button, 1, 0.25f).SetEase(engine::Ease::OutExpo);
    }
}

void SpinPopup::OnClickUseNewSkin() { CloseResultPanel(); }

// A tap on the panel closes only an item result; coins, skips and hints wait for Collect's
// callback.
void SpinPopup::OnClickClosePanelResult() {
    RewardSpin* last = currentRewardSpin.get();
    if (last && last->rewardType == RewardSpin::RewardType::Skin) CloseResultPanel();
}

void SpinPopup::OnClickClose() {
    // The buttons are away while the wheel turns; a close that still comes
    // would leave the turn's prize unshown until the next opening.
    if (isSpinning) return;
    gameObject().SetActive(false);
    if (CoinContainer* coins = Coins()) {
        if (isOpenMain)
            coins->Show();
        else
            coins->Hide();
    }
}
