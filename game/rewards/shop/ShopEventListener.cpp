/*
 * Copies the worn cosmetic of one kind from the wardrobes onto skeleton players. Awake subscribes
 * to all three change events, and each handler ends in UpdateFor, which acts only for this
 * object's own kind. OnEnable runs the same path, so changes made while nothing was listening are
 * picked up too.
 */
#include "game/rewards/shop/ShopEventListener.h"

#include "engine/core/SceneObject.h"
#include "game/foundation/EventDispacher.h"
#include "game/rewards/shop/Wardrobe.h"

ENGINE_COMPONENT(ShopEventListener);

void ShopEventListener::Awake() {
    if (auto* player = gameObject().GetComponent<engine::SkeletonPlayer>())
        _skeltonAnimationHat = player->ref<engine::SkeletonPlayer>();
    EventDispacher<>::AddListener(EventName::On_Hat_Changed, Callback<>(this, &ShopEventListener::UpdateHat));
    EventDispacher<>::AddListener(EventName::On_Skin_Changed, Callback<>(this, &ShopEventListener::UpdateSkin));
    EventDispacher<>::AddListener(EventName::On_Vehicle_Changed, Callback<>(this, &ShopEventListener::UpdateVehicle));
}

// Each removal names the same event, object and method as in Awake; a listener added there needs
// its match here, or the event would keep a pointer to a destroyed object.
void ShopEventListener::OnDestroy() {
    EventDispacher<>::RemoveListener(EventName::On_Hat_Changed, Callback<>(this, &ShopEventListener::UpdateHat));
    EventDispacher<>::RemoveListener(EventName::On_Skin_Changed, Callback<>(this, &ShopEventListener::UpdateSkin));
    EventDispacher<>::RemoveListener(EventName::On_Vehicle_Changed, Callback<>(this, &ShopEventListener::UpdateVehicle));
}

void ShopEventListener::UpdateFor(ShopItemType kind) {
    // With _dataType set to Skin, On_Hat_Changed arrives here as Hat and stops.
    if (kind != _dataType) return;
    switch (kind) {
        case ShopItemType::Hat: {
            const ShopData* data = ShopWardrobe::Current().CurrentHat();
            engine::SkeletonPlayer* player = _skeltonAnimationHat.get();
            // Without a worn item in the catalogue, or without a player, the present look stays as
            // it is.
            if (!data || !player) return;
            player->SetAttachment(HatSlot, data->AttachmentHatName);  // an empty name clears the slot
            break;
        }
        case ShopItemType::Skin: {
            const ShopData* data = ShopWardrobe::Current().CurrentSkin();
            engine::SkeletonPlayer* player = _skeltonAnimationHat.get();
            if (!data || !player) return;
            // An empty skin name is swapped for a real bare skin, while the hat case passes its
            // empty name on.
            player->SetSkin(data->AttachmentSkinName.empty() ? NoSkin : data->AttachmentSkinName);
            break;
        }
        case ShopItemType::Vehicle: {
            const ShopData* data = VehicleWardrobe::Current().CurrentVehicle();
            engine::SkeletonPlayer* preview = _skeletonGraphic.get();
            if (!data || !preview) return;
            preview->SetAnimation(0, data->IdleAnim, true);
            break;
        }
    }
}
