#pragma once
// The room screen's controls: one furniture cell (placed, owned or locked,
// with the badge of how it is won) and one group toggle that shows a page of cells.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/rooms/RoomTypes.h"

class RoomPopup;

class RoomCellView : public engine::Component {
public:
    RoomItemData Data;
    bool IsDefault = false;  // placed at the first setup; never shows the lock
    RoomUnlockType UnlockType = RoomUnlockType::Coin;
    engine::Ref<engine::ui::Image> image;
    std::string lockSprite, unlockSprite, currentSprite;
    engine::Ref<engine::SceneObject> lockObj, currentObj, videoObj, coinObj, bonusObj;

    int RealID() const { return Data.GetRealID(); }
    void UpdateUI();
    void OnCellClick();

    static void Describe(engine::TypeInfo<RoomCellView>& t);

private:
    // Buys the piece with coins or wins it with a video.
    void Unlock(RoomPopup& screen);
};

class RoomGroupCellView : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::SceneObject> tab, toggleOnObj;

    bool IsToggleOn() const;
    // Its page and its "on" look are shown exactly while its toggle is on.
    void HandleToggle();

    static void Describe(engine::TypeInfo<RoomGroupCellView>& t) {
        t.Field("toggle", &RoomGroupCellView::toggle)
            .Field("tab", &RoomGroupCellView::tab)
            .Field("toggleOnObj", &RoomGroupCellView::toggleOnObj)
            .Method("HandleToggle", &RoomGroupCellView::HandleToggle);
    }
};
