#pragma once
// The gift popup: after the loads of levels 3, 8, 13 ... it offers one hat or
// skin for a video. Its refuse button grows in only after 3 s.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/rewards/shop/ShopData.h"

class ShopUnlockPopup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::SceneObject> _btnLoseIt;

    const ShopData* CurrentItem() const { return _currentItem; }
    bool IsOpen() const { return gameObject().activeInHierarchy(); }

    // Picks the offer; true when there is one. Runs before OnOpen, which shows it.
    bool CanOpen();
    void OnOpen();
    void OnClose();
    // Shows the picked item's icon.
    void TryGetRandomItem();
    void OnGetIt();
    void OnLoseIt() { OnClose(); }

    static void Describe(engine::TypeInfo<ShopUnlockPopup>& t) {
        t.Field("_container", &ShopUnlockPopup::_container)
            .Field("_icon", &ShopUnlockPopup::_icon)
            .Field("_btnLoseIt", &ShopUnlockPopup::_btnLoseIt)
            .Method("OnOpen", &ShopUnlockPopup::OnOpen)
            .Method("OnClose", &ShopUnlockPopup::OnClose)
            .Method("OnGetIt", &ShopUnlockPopup::OnGetIt)
            .Method("OnLoseIt", &ShopUnlockPopup::OnLoseIt);
    }

private:
    const ShopData* _currentItem = nullptr;
};
