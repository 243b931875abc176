/*
 * Draws the furniture cells of the room screen and turns a tap on one into a placement or an
 * unlock. The cells keep no ownership state of their own: each redraw and each tap asks RoomPopup,
 * by real id, whether the piece is placed or owned. A change goes through
 * RoomPopup::ChangeItemOfRoom, which updates its lists and then calls UpdateUI on the cells again.
 * The group toggles show or hide a page and its "on" look.
 */
#include "game/rooms/RoomCells.h"

#include "engine/core/SceneObject.h"
#include "game/foundation/SectionSettings.h"
#include "game/rewards/coins/ShopCoinPopup.h"
#include "game/rooms/Room.h"
#include "game/rooms/RoomPopup.h"
#include "game/services/Bridge.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(RoomCellView);
ENGINE_COMPONENT(RoomGroupCellView);

void RoomCellView::Describe(engine::TypeInfo<RoomCellView>& t) {
    t.Field("Data", &RoomCellView::Data)
        .Field("IsDefault", &RoomCellView::IsDefault)
        .Field("UnlockType", &RoomCellView::UnlockType)
        .Field("image", &RoomCellView::image)
        .Field("lockSprite", &RoomCellView::lockSprite)
        .Field("unlockSprite", &RoomCellView::unlockSprite)
        .Field("currentSprite", &RoomCellView::currentSprite)
        .Field("lockObj", &RoomCellView::lockObj)
        .Field("currentObj", &RoomCellView::currentObj)
        .Field("videoObj", &RoomCellView::videoObj)
        .Field("coinObj", &RoomCellView::coinObj)
        .Field("bonusObj", &RoomCellView::bonusObj)
        .Method("UpdateUI", &RoomCellView::UpdateUI)
        .Method("OnCellClick", &RoomCellView::OnCellClick);
}

namespace {
RoomPopup* Screen() {
    UIController* ui = UIController::Existing();
    return ui ? ui->RoomPopup.get() : nullptr;
}
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* obj = o.get()) obj->SetActive(on);
}
}  // namespace

void RoomCellView::UpdateUI() {
    RoomPopup* screen = Screen();
    if (!screen) return;
    // Every badge goes off first, so each branch below turns on what its own state needs and
    // nothing lingers from an earlier state.
    for (auto* badge : {&lockObj, &currentObj, &videoObj, &coinObj, &bonusObj}) Show(*badge, false);
    engine::ui::Image* picture = image.get();
    const int id = RealID();
    // Placed is tested before owned because ChangeItemOfRoom leaves a placed piece in both lists;
    // the other way round the current look would not show.
    if (screen->IsPlaced(id)) {
        Show(currentObj, true);
        if (picture) picture->SetSprite(currentSprite);
    } else if (screen->IsOwned(id)) {
        if (picture) picture->SetSprite(unlockSprite);
    } else {
        Show(lockObj, !IsDefault);
        if (picture) picture->SetSprite(lockSprite);
        Show(coinObj, UnlockType == RoomUnlockType::Coin);
        Show(videoObj, UnlockType == RoomUnlockType::Video);
        Show(bonusObj, UnlockType == RoomUnlockType::Bonus);
    }
}

void RoomCellView::OnCellClick() {
    RoomPopup* screen = Screen();
    if (!screen) return;
    const int id = RealID();
    if (screen->IsPlaced(id)) return;
    if (screen->IsOwned(id)) {
        screen->ChangeItemOfRoom(this, true);
        return;
    }
    Room* room = screen->CurrentRoom();
    // Coins or a video are only taken for a piece that the shown room can place.
    const bool placeable = room && room->ID == Data.RoomID;
    // ChangeItemOfRoom silently ignores a piece of another room, so this check has to come before
    // Unlock takes any coins.
    if (placeable) Unlock(*screen);
    const RoomGroup group = room ? room->GetRoomGroup(id) : Data.RoomGroup;
    if (Bridge* bridge = Bridge::Instance())
        if (const char* name = engine::EnumName(group)) bridge->SendEventToFirebase(std::string("Room_Buy_") + name);
}

void RoomCellView::Unlock(RoomPopup& screen) {
    switch (UnlockType) {
        case RoomUnlockType::Video: {
            // The callback may run after this cell or the screen is gone, so it holds a Ref and
            // looks both up again instead of capturing `this` and `screen`.
            engine::Ref<RoomCellView> self = ref<RoomCellView>();
            if (Bridge* bridge = Bridge::Instance())
                bridge->ShowRewardedAd(Callback<>([self] {
                    RoomCellView* cell = self.get();
                    RoomPopup* s = Screen();
                    if (cell && s) s->ChangeItemOfRoom(cell, true);
                }));
            break;
        }
        case RoomUnlockType::Coin:
            // A wallet holding exactly the price is enough; with less, the coin shop opens and the
            // piece stays locked.
            if (SectionSettings::Coin() >= rooms::kItemPrice) {
                UIController::Instance()->OnCoinChanged(-rooms::kItemPrice, true);
                screen.ChangeItemOfRoom(this, true);
            } else if (ShopCoinPopup* popup = UIController::Instance()->ShopCoinPopup.get()) {
                popup->OnOpen();
            }
            break;
        case RoomUnlockType::Bonus: break;  // owned from the start
    }
}

// A missing toggle counts as off, so HandleToggle then hides the page.
bool RoomGroupCellView::IsToggleOn() const {
    const engine::ui::Toggle* t = toggle.get();
    return t && t->isOn();
}

void RoomGroupCellView::HandleToggle() {
    const bool on = IsToggleOn();
    Show(tab, on);
    Show(toggleOnObj, on);
}
