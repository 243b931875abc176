#pragma once
// The coin popup: 50 coins for a rewarded video, flown from its entry to the
// counter. It stays open while coins fly, so the counter is seen catching up.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"

class ShopCoinPopup : public engine::Component {
public:
    static constexpr int FreeCoins = 50;

    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<engine::SceneObject> _coinAdsObj;  // the free-coin entry; the coins start from it

    void OnOpen();
    void OnClose();
    void OnClickClose();
    void OnClickFreeAds();

    static void Describe(engine::TypeInfo<ShopCoinPopup>& t) {
        t.Field("_container", &ShopCoinPopup::_container)
            .Field("_coinAdsObj", &ShopCoinPopup::_coinAdsObj)
            .Method("OnOpen", &ShopCoinPopup::OnOpen)
            .Method("OnClose", &ShopCoinPopup::OnClose)
            .Method("OnClickClose", &ShopCoinPopup::OnClickClose)
            .Method("OnClickFreeAds", &ShopCoinPopup::OnClickFreeAds);
    }
};
