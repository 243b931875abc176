#pragma once
// The unlock suggestion: a small tappable icon (on the HUD, the win popup and
// the daily popup) showing one hat or skin the player can win with a video.
// It hides itself while there is nothing left to offer.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "game/rewards/shop/ShopData.h"

class ShopUnlockItem : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _icon;

    // The item on offer, or null.
    const ShopData* CurrentItem() const { return _currentItem; }

    // Picks a new offer; shows it, or hides the suggestion when there is none.
    void TryGetRandomItem();
    void OnItemClick();
    // After a reward that wears a video item, the HUD's suggestion offers something else.
    static void RefreshHudSuggestion();

    static void Describe(engine::TypeInfo<ShopUnlockItem>& t) {
        t.Field("_icon", &ShopUnlockItem::_icon)
            .Method("TryGetRandomItem", &ShopUnlockItem::TryGetRandomItem)
            .Method("OnItemClick", &ShopUnlockItem::OnItemClick);
    }

private:
    const ShopData* _currentItem = nullptr;
};
