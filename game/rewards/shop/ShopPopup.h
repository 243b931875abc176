#pragma once
// The cosmetics shop: a hat page and a skin page of cells, one cell per
// catalogue item in catalogue order, over a preview of Pip wearing what is
// worn now. Cosmetics are never bought: a cell wears an owned item, plays a
// video for a video item or sends the player to the lucky spin. The owned and
// worn items themselves live in ShopWardrobe; this screen shows and changes
// them through it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/rewards/shop/ShopItem.h"
#include "game/rewards/shop/Wardrobe.h"

class ShopPopup : public engine::Component {
public:
    std::vector<engine::Ref<ShopItem>> ShopItems;  // hats and skins in catalogue order; made from the catalogue when empty
    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<engine::Transform> container;  // the card, put back in the middle at every opening
    engine::Ref<engine::ui::Toggle> _hatToggle, _skinToggle;
    engine::Ref<engine::SceneObject> _hatTab, _skinTab;
    engine::Ref<engine::SceneObject> _preview;  // Pip dressed in what is worn, shown while the shop is open

    // How the cells are made: one `_cellTemplate` per item, at the template's
    // size, in rows of `columns` on the hat or skin page's scrolled content.
    engine::TemplateRef _cellTemplate;
    engine::Ref<engine::ui::RectTransform> _hatGrid, _skinGrid;
    int columns = 4;
    float spacing = 20;

    void InitData();
    void OnOpen();
    void OnClose();
    void OnToggleChange(bool isOn);

    bool ChangeHat(HatType hatType) { return ShopWardrobe::Current().ChangeHat(hatType); }
    bool ChangeSkin(SkinType skinType) { return ShopWardrobe::Current().ChangeSkin(skinType); }
    const std::vector<HatType>& ListHatActives() const { return ShopWardrobe::Current().ListHatActives(); }
    const std::vector<SkinType>& ListSkinActives() const { return ShopWardrobe::Current().ListSkinActives(); }
    // The cells of the worn items (null when the worn id has no cell).
    ShopItem* CurrentHat() const { return CellOf(ShopWardrobe::Current().CurrentHat()); }
    ShopItem* CurrentSkin() const { return CellOf(ShopWardrobe::Current().CurrentSkin()); }
    // The cells a random prize may give: locked items won only on the spin, in shop order.
    std::vector<ShopItem*> GetAllItemAvailableForRandom() const;
    bool IsHatTypeCoinOrBonus(HatType hat) const { return ShopWardrobe::Current().IsHatTypeCoinOrBonus(hat); }
    bool IsSkinTypeCoinOrBonus(SkinType skin) const { return ShopWardrobe::Current().IsSkinTypeCoinOrBonus(skin); }
    // The first cell showing that item, or null.
    ShopItem* CellOf(const ShopData* item) const;

    static void Describe(engine::TypeInfo<ShopPopup>& t);

private:
    void BuildCells(const ShopCatalogue& catalogue);
    void UpdateCells(ShopItemType kind);
};
