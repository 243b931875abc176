#pragma once
// One cell of the cosmetics shop or the room shop: the item's icon over one of
// three pictures (locked, owned, worn) with a badge saying how a locked item is
// won. A tap wears an owned item, or wins a locked one its own way.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "game/rewards/shop/ShopData.h"

// A cell names its item by the asset path ("Data/Shop/Hat_Hat3"); the cell
// then shares the catalogue's own record.
template <>
struct engine::FieldCodec<std::shared_ptr<const ShopData>> {
    static bool Read(const Json& j, std::shared_ptr<const ShopData>& v, LoadContext& c);
    static Json Write(const std::shared_ptr<const ShopData>& v) { return v ? Json(v->path) : Json(); }
};

class ShopItem : public engine::Component {
public:
    std::shared_ptr<const ShopData> Data;
    engine::Ref<engine::ui::Image> _image;
    engine::Ref<engine::ui::Image> _icon;  // the item's own picture (its reward icon)
    std::string _spriteLock, _spriteActive, _spriteUse;
    engine::Ref<engine::SceneObject> _adsIcon, _tickIcon, _SpinIcon, _bonusIcon;

    engine::ui::Image* ShopItemImage() const { return _image.get(); }

    // Sets the item (and its icon) and redraws.
    void SetData(std::shared_ptr<const ShopData> data);
    void UpdateUI();
    bool IsLock() const;
    void OnItemClick();

    static void Describe(engine::TypeInfo<ShopItem>& t);

protected:
    void Awake() override { UpdateUI(); }
};
