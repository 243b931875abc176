/*
 * Runs the screen after a won level, from opening it to handing over to whatever comes next.
 * OnOpen settles the win first (coins, progress, the shrunken level) and then lets NextLevelData
 * move the game on, so the tap handlers normally find a current level one past the won one.
 * _checkoutSelect, taken before that move, remembers that the last level was won. The handlers go
 * through a full-screen fade and do their main work in its callback, checking a Ref wherever they
 * need the popup. The next-level and video-bonus paths meet in CheckOpenRoom, which chooses
 * between the rooms and NextLevel.
 */
#include "game/ui/WinPopup.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"
#include "game/level/Effects.h"
#include "game/level/GameController.h"
#include "game/rewards/anger/AngryProgression.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rewards/offers/ShopUnlockItem.h"
#include "game/rooms/RoomPopup.h"
#include "game/services/Bridge.h"
#include "game/ui/GamePlay.h"
#include "game/ui/ListLevel.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/RateController.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(WinPopup);

void WinPopup::Describe(engine::TypeInfo<WinPopup>& t) {
    t.Field("_container", &WinPopup::_container)
        .Field("centerPoint", &WinPopup::centerPoint)
        .Field("_levelArea", &WinPopup::_levelArea)
        .Field("effectWin", &WinPopup::effectWin)
        .Field("_scaleButtons", &WinPopup::_scaleButtons)
        .Field("_getItButton", &WinPopup::_getItButton)
        .Field("_crossAds", &WinPopup::_crossAds)
        .Field("_shopUnlockItem", &WinPopup::_shopUnlockItem)
        .Field("_angryProgression", &WinPopup::_angryProgression)
        .Field("_checkoutSelect", &WinPopup::_checkoutSelect)
        .Field("Block", &WinPopup::Block)
        .Method("OnClickNextLevel", &WinPopup::OnClickNextLevel)
        .Method("OnClickGetIt", &WinPopup::OnClickGetIt)
        .Method("OnClickNextLevelOnReplay", &WinPopup::OnClickNextLevelOnReplay)
        .Method("OnClickReplayLevel", &WinPopup::OnClickReplayLevel)
        .Method("OnClickSelectLevel", &WinPopup::OnClickSelectLevel)
        .Method("OnClickBtnRoom", &WinPopup::OnClickBtnRoom);
}

void WinPopup::OnOpen() {
    GameController* gc = GameController::Instance();
    // Block means that taps are accepted: OnClickNextLevel does nothing while it is false, which
    // covers the first 1.5 seconds here.
    Block = false;
    engine::Ref<WinPopup> self = ref<WinPopup>();
    // This delay is given no owner, so the callback holds a Ref and checks it before touching the
    // popup.
    TaskUtil::Delay(1.5f, Callback<>([self] {
        if (WinPopup* p = self.get()) p->Block = true;
    }));
    gameObject().SetActive(true);
    // Must be read before NextLevelData at the end of this method, which changes CurrentLevelID.
    // Later handlers rely on it to tell the last level from the others.
    _checkoutSelect = gc->CurrentLevelID() == SectionSettings::TotalLevel;
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
    // The counter shows the first-pass coins and is where the bonus coins land.
    if (CoinContainer* coins = UIController::Instance()->CoinContainer.get()) coins->Show();
    if (ShopUnlockItem* suggestion = _shopUnlockItem.get()) suggestion->TryGetRandomItem();

    // Level IDs count from 1 and the array from 0, so level 7 is entry 6. The clamp keeps the
    // index in range: an ID of 0 gives entry 0, and an ID above TotalLevel gives the last entry.
    const std::size_t index = static_cast<std::size_t>(std::clamp(gc->CurrentLevelID(), 1, SectionSettings::TotalLevel) - 1);
    LevelData& data = gc->Levels[index];
    // Setting the state to Pass makes this a one-time reward: winning the same level again skips
    // both the coins and the anger count. The count is raised before UpdateAngry below, so the bar
    // is updated with this win included.
    if (data.State() != LevelState::Pass) {
        data.State(LevelState::Pass);
        UIController::Instance()->OnCoinChanged(50, true);
        SectionSettings::AmountAngryWinLevel(SectionSettings::AddCount(SectionSettings::AmountAngryWinLevel(), 1));
    }
    if (AngryProgression* bar = _angryProgression.get()) bar->UpdateAngry();
    // Run on the rating's own object, after NextLevelData below has advanced the level.
    if (RateController* rate = RateController::Instance())
        TaskUtil::Delay(rate, [rate] { rate->CheckRateStatus(); }, 0.25f);
    // The delays follow the 0.5-second shrink: cross ads at 0.1, the rating check at 0.25, the
    // buttons at 0.5 as the level reaches its small size, and taps on the next-level button from
    // 1.5.
    TaskUtil::Delay(this, [this] { StartRoutine(popup::PopInButtons(_scaleButtons)); }, 0.5f);
    TaskUtil::Delay(
        this,
        [this] {
            if (KORVANE::CrossAdsEvent* ads = _crossAds.get()) ads->ShowCrossAds();
        },
        0.1f);
    ShrinkLevel();
    // Kept last because the steps above work on the won level through CurrentLevelID and
    // CurrentLevelObject.
    gc->NextLevelData();
}

// Moves and scales the level over the same half second. Does nothing without a level or a centre
// point, in which case the win effect is not played either.
void WinPopup::ShrinkLevel() {
    GameController* gc = GameController::Instance();
    engine::SceneObject* level = gc ? gc->CurrentLevelObject() : nullptr;
    engine::Transform* center = centerPoint.get();
    if (!level || !center) return;
    engine::Transform& root = level->transform();
    // The root's own position, scaled by 0.8, is taken off the centre: a centre at x = 0 and a
    // root at x = 1 give a target of x = -0.8.
    const engine::Vec3 target = center->position() - root.position() * 0.8f;
    engine::Ref<engine::Transform> rootRef = root.ref();
    // The move aims at a world position whose depth can differ from the level's, so each update
    // puts the local z back to 0 and keeps x and y. The link ties the tween to the level object,
    // which may be destroyed before the tween ends.
    engine::Tweens::Move(root, target, 0.5f).SetLink(level->ref()).OnUpdate([rootRef] {
        if (engine::Transform* r = rootRef.get()) {
            const engine::Vec3 local = r->localPosition();
            r->setLocalPosition({local.x, local.y, 0});
        }
    });
    engine::Ref<engine::SceneObject> fx = effectWin;
    // The effect waits for the scaling to complete, so it plays over the level at its final size.
    engine::Tweens::Scale(root, 0.8f, 0.5f).SetLink(level->ref()).OnComplete([fx] {
        if (engine::SceneObject* o = fx.get())
            if (EffectComplete* effect = o->GetComponent<EffectComplete>()) effect->PlayEffect();
    });
}

void WinPopup::OnClose() {
    popup::ResetOnClose(gameObject(), _container.get(), _levelArea, _scaleButtons);
}

// Taps are dropped until Block is set and while coins are flying. After the last level there is no
// next one to load, so the level list opens instead.
void WinPopup::OnClickNextLevel() {
    UIController* ui = UIController::Instance();
    if (!Block || ui->IsFlyingCoin()) return;
    engine::Ref<WinPopup> self = ref<WinPopup>();
    ui->StartFadeScreen(Callback<>([self] {
        WinPopup* p = self.get();
        if (!p) return;
        if (!p->_checkoutSelect) {
            p->CheckOpenRoom();
            return;
        }
        if (ListLevel* list = UIController::Instance()->SelectLevel.get()) list->OnOpen(false, true);
        if (KORVANE::CrossAdsEvent* ads = p->_crossAds.get()) ads->HideCrossAds();
        p->OnClose();
    }));
}

// The steps are chained through callbacks: the ad's reward, then 200 coins flying from the button
// (or from the popup if there is no button), then the fade, then CheckOpenRoom. Each step starts
// only when the one before reports back, so the popup is looked up again along the way.
void WinPopup::OnClickGetIt() {
    if (UIController::Instance()->IsFlyingCoin()) return;
    engine::Ref<WinPopup> self = ref<WinPopup>();
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowRewardedAd(Callback<>([self] {
            WinPopup* p = self.get();
            if (!p) return;
            engine::SceneObject* button = p->_getItButton.get();
            const engine::Vec3 from = button ? button->transform().position() : p->transform().position();
            UIController::Instance()->StartFlyViewCoin(from, 200, Callback<>([self] {
                UIController::Instance()->StartFadeScreen(Callback<>([self] {
                    if (WinPopup* q = self.get()) q->CheckOpenRoom();
                }));
            }));
        }));
}

void WinPopup::CheckOpenRoom() {
    GameController* gc = GameController::Instance();
    // The flag is set once the rooms have come due, so the first opening needs 250 coins and later
    // ones 500. A total of 300 opens them the first time but not afterwards.
    const int threshold = SectionSettings::FirstOpenRoom() ? 500 : 250;
    // This case ignores both the coin total and whether every room is unlocked. The flag set below
    // keeps it from happening twice.
    const bool forced = SectionSettings::LastLevel() == 31 && !SectionSettings::OpenRoomAtLV30();
    // Every room unlocked stops the coin opening.
    RoomPopup* rooms = UIController::Instance()->RoomPopup.get();
    const bool allRoomsUnlocked = rooms && rooms->IsUnlockAll();
    const bool earned = gc->TotalCoinEarned() >= threshold && !allRoomsUnlocked;
    if (!forced && !earned) {
        NextLevel();
        return;
    }
    if (forced) SectionSettings::OpenRoomAtLV30(true);
    // Both branches restart the coin count, so a forced opening also delays the next earned one
    // and raises its threshold to 500.
    gc->TotalCoinEarned(0);
    SectionSettings::FirstOpenRoom(true);
    engine::Log::Debug("Room screen due (" + std::string(forced ? "level 30 passed" : "coins earned") + ")");
    if (!rooms) {
        NextLevel();
        return;
    }
    // After level 30 the bathroom is shown; it goes on to the next level as it closes.
    if (forced) rooms->RoomOpenID(2);
    // NextLevel is not called on this path: the room screen is told to open the gameplay when it
    // closes.
    rooms->OnOpen();
    rooms->OpenGameplayWhenClose(true);
}

// The shared end of the ways onward that do not stop at the rooms. Callers run it from a fade's
// callback.
void WinPopup::NextLevel() {
    GameController::Instance()->NextLevel();
    if (GamePlay* hud = UIController::Instance()->GamePlay.get()) hud->OnOpen();
    OnClose();
}

// Goes straight to NextLevel, without the room check that OnClickNextLevel makes.
void WinPopup::OnClickNextLevelOnReplay() {
    engine::Ref<WinPopup> self = ref<WinPopup>();
    UIController::Instance()->StartFadeScreen(Callback<>([self] {
        if (WinPopup* p = self.get()) p->NextLevel();
    }));
}

// After winning level 7 the current ID is 8, so 8 - 1 loads level 7 again. At the last level the
// ID has not moved and _checkoutSelect is true, so it is used as it stands.
void WinPopup::OnClickReplayLevel() {
    GameController::Instance()->IsReplayLevel(true);
    engine::Ref<WinPopup> self = ref<WinPopup>();
    UIController::Instance()->StartFadeScreen(Callback<>([self] {
        WinPopup* p = self.get();
        GameController* gc = GameController::Instance();
        if (!p || !gc) return;
        // NextLevelData has moved CurrentLevelID past the won level, except at
        // the last level and for a level opened by a video.
        if (gc->IsPlayLevelAds())
            gc->LoadLevel(gc->CurrentLevelID(), true);
        else
            gc->LoadLevel(p->_checkoutSelect ? gc->CurrentLevelID() : gc->CurrentLevelID() - 1, false);
        if (GamePlay* hud = UIController::Instance()->GamePlay.get()) hud->OnOpen();
        p->OnClose();
    }));
}

// The level is destroyed inside the fade's callback, after the list has opened, while the state
// change and the hiding of the cross ads happen at the tap.
void WinPopup::OnClickSelectLevel() {
    GameController::Instance()->ChangeState(GameState::UI);
    UIController::Instance()->OnCoinChanged(50, true);
    engine::Ref<WinPopup> self = ref<WinPopup>();
    UIController::Instance()->StartFadeScreen(Callback<>([self] {
        if (ListLevel* list = UIController::Instance()->SelectLevel.get()) list->OnOpen(false, true);
        if (GameController* gc = GameController::Instance()) gc->DestroyLevel();
        if (WinPopup* p = self.get()) p->OnClose();
    }));
    if (KORVANE::CrossAdsEvent* ads = _crossAds.get()) ads->HideCrossAds();
}

// Opening the rooms by hand also restarts the coin count towards the automatic opening, but leaves
// FirstOpenRoom and so the threshold as they were. The callback needs nothing from the popup, so
// it captures nothing.
void WinPopup::OnClickBtnRoom() {
    UIController::Instance()->StartFadeScreen(Callback<>([] {
        GameController::Instance()->TotalCoinEarned(0);
        if (RoomPopup* rooms = UIController::Instance()->RoomPopup.get()) {
            rooms->RoomOpenID(1);
            rooms->OnOpen();
        }
    }));
}
