#pragma once
// The prize of one lucky-spin wheel piece, on the piece's icon: coins, level
// skips, hints, or one cosmetic that is only won (the item piece). The item
// piece chooses its item before its first frame and again after each win;
// with nothing left to give, its wheel piece's chance drops to 0.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/PrizeWheel.h"
#include "game/foundation/Callback.h"
#include "game/rewards/shop/ShopData.h"

// A wheel piece: its place, running weight and chance; the prize is the RewardSpin on its content.
using WheelPiece = engine::ui::PrizeWheelPiece;

class RewardSpin : public engine::Component {
public:
    enum class RewardType { Coin = 0, SkipLv = 1, Skin = 2, Hint = 3 };

    RewardType rewardType = RewardType::Coin;
    int amount = 0;
    engine::Ref<engine::ui::Image> imageReward;  // the piece's own icon (this object's image)
    std::string spriteRewardSkin;                // the result picture of a coin, skip or hint prize
    std::string spriteRewardMan;                 // the item's icon (item piece)
    std::string rewardSkinDefault;               // shown when no item can be given
    engine::Ref<engine::ui::PrizeWheel> wheel;   // none: the wheel above this object
    engine::Vec3 transformCoin{0, 0, 0};         // where won coins start flying

    // The item the item piece will give next (null with nothing left).
    const ShopData* unlockItem() const { return unlockItem_; }

    // Item piece: choose a locked spin-only item at random; none left sets this piece's chance to 0.
    void InitNewItemSkin();
    // Shows this prize's picture in the result image (longer side 200), in the icon's colour.
    void SetImageReward(engine::ui::Image& resultReward);
    // Grants the prize. `callback` runs when a coin flight ends, or 1 s after skips or hints;
    // an item is owned and worn at once (the caller goes on by itself).
    void Rewarded(Callback<> callback);

    // The wheel piece whose content carries this prize, or null.
    WheelPiece* Piece();
    static RewardSpin* Of(const WheelPiece& piece);

    static void Describe(engine::TypeInfo<RewardSpin>& t);

protected:
    void Start() override;

private:
    engine::ui::PrizeWheel* Wheel();
    const ShopData* unlockItem_ = nullptr;
};

template <>
struct engine::EnumNames<RewardSpin::RewardType> {
    static constexpr std::pair<RewardSpin::RewardType, const char*> values[] = {
        {RewardSpin::RewardType::Coin, "Coin"},
        {RewardSpin::RewardType::SkipLv, "SkipLv"},
        {RewardSpin::RewardType::Skin, "Skin"},
        {RewardSpin::RewardType::Hint, "Hint"}};
};
