/*
 * Draws, pictures and pays out the prize carried by a wheel piece. An item piece picks its item in
 * InitNewItemSkin, first from Start, and keeps it in unlockItem_ until Rewarded equips it. A coin
 * prize needs SetImageReward before Rewarded, since the former records where the coin flight
 * begins and the latter reads it.
 */
#include "game/rewards/spin/RewardSpin.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/TaskUtil.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(RewardSpin);

void RewardSpin::Describe(engine::TypeInfo<RewardSpin>& t) {
    t.Field("rewardType", &RewardSpin::rewardType)
        .Field("amount", &RewardSpin::amount)
        .Field("spriteRewardSkin", &RewardSpin::spriteRewardSkin)
        .Field("spriteRewardMan", &RewardSpin::spriteRewardMan)
        .Field("rewardSkinDefault", &RewardSpin::rewardSkinDefault)
        .Field("wheel", &RewardSpin::wheel)
        .Method("InitNewItemSkin", &RewardSpin::InitNewItemSkin);
}

void RewardSpin::Start() {
    if (auto* image = gameObject().GetComponent<engine::ui::Image>()) imageReward = image->ref<engine::ui::Image>();
    if (rewardType == RewardType::Skin) InitNewItemSkin();
}

// A wheel set in the field wins; otherwise the search starts at this object itself and climbs, so
// the nearest wheel is used.
engine::ui::PrizeWheel* RewardSpin::Wheel() {
    if (engine::ui::PrizeWheel* w = wheel.get()) return w;
    for (engine::SceneObject* o = &gameObject(); o; o = o->parent())
        if (auto* w = o->GetComponent<engine::ui::PrizeWheel>()) return w;
    return nullptr;
}

// Matches by object identity, so the piece's content must be this very object; a component on a
// child of the content gets null.
WheelPiece* RewardSpin::Piece() {
    engine::ui::PrizeWheel* w = Wheel();
    if (!w) return nullptr;
    for (WheelPiece& p : w->pieces)
        if (p.content.get() == &gameObject()) return &p;
    return nullptr;
}

RewardSpin* RewardSpin::Of(const WheelPiece& piece) {
    engine::SceneObject* o = piece.content.get();
    return o ? o->GetComponent<RewardSpin>() : nullptr;
}

void RewardSpin::InitNewItemSkin() {
    if (rewardType != RewardType::Skin) return;
    const std::vector<const ShopData*> candidates = ShopWardrobe::Current().GetAllItemAvailableForRandom();
    if (!candidates.empty()) {
        // The index relies on Range leaving out its upper bound: with 3 candidates it must be 0, 1
        // or 2.
        unlockItem_ = candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
        // A missing icon changes the picture alone; the chosen item is still the one given.
        const bool found = engine::Resources::Resolve(unlockItem_->IconUnlockPath, {".svg", ".png"}).has_value();
        if (!found) engine::Log::Warning("The icon " + unlockItem_->IconUnlockPath + " is missing; the default picture shows");
        spriteRewardMan = found ? unlockItem_->IconUnlockPath : rewardSkinDefault;
    } else {
        // Cleared so that Rewarded cannot equip the previously drawn item again.
        unlockItem_ = nullptr;
        if (WheelPiece* piece = Piece()) piece->chance = 0;  // the wheel no longer lands here
        spriteRewardMan = rewardSkinDefault;
    }
    if (engine::ui::Image* icon = imageReward.get()) icon->SetSprite(spriteRewardMan);
}

void RewardSpin::SetImageReward(engine::ui::Image& resultReward) {
    resultReward.SetSprite(spriteRewardSkin);
    if (engine::ui::Image* icon = imageReward.get()) resultReward.SetColor(icon->GetColor());
    // Native size comes before the resize, so ResizeImage works from this picture's own
    // proportions and not from those of the last prize shown.
    resultReward.SetNativeSize();
    TaskUtil::ResizeImage(&resultReward, 200);
    if (rewardType == RewardType::Coin) transformCoin = resultReward.transform().position() + engine::Vec3{0, 0.25f, 0};
}

void RewardSpin::Rewarded(Callback<> callback) {
    UIController* ui = UIController::Instance();
    switch (rewardType) {
        case RewardType::Coin:
            if (ui) ui->StartFlyViewCoin(transformCoin, amount, callback);
            break;
        case RewardType::SkipLv:
            if (ui) ui->OnSkipChanged(amount);
            // The delay stands outside the test of ui, so the callback is still scheduled when
            // there is no UIController.
            TaskUtil::Delay(1.0f, callback);
            break;
        case RewardType::Hint:
            if (ui) ui->OnHintChanged(amount);
            TaskUtil::Delay(1.0f, callback);
            break;
        case RewardType::Skin:
            if (unlockItem_)
                ShopWardrobe::Current().Equip(*unlockItem_);
            else
                engine::Log::Warning("The item piece won with nothing left to give");
            break;
    }
}
