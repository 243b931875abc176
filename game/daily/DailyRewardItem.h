#pragma once
// One day of the reward calendar: its frame, its claim button and what it pays
// (hints, coins, power-ups, and on some days a random cosmetic).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

struct ShopData;

class DailyRewardItem : public engine::Component {
public:
    int day = 1;
    int _hintAmount = 0;
    int _powerAmount = 0;
    int _coinAmount = 0;
    bool _rewardSkin = false;
    engine::Ref<engine::ui::Image> _image;
    engine::Ref<engine::ui::Button> _button;
    std::string _claimedSprite, _unclaimedAvailableSprite, _unclaimedUnavailableSprite;
    engine::Ref<engine::SceneObject> _unclaimedAvailableObj;
    engine::Ref<engine::SceneObject> _rewardSkinObj;
    engine::Ref<engine::ui::Image> _skinImage;

    void UpdateUI();
    bool CanClaim() const { return day == _availableReward && day != _lastReward; }
    void ClaimPrize();
    void ClaimPrizeWhenClose();
    // For the claim's log line: "Day 3: 2 hints, 100 coins".
    std::string PrizeText() const;
    // The cosmetic this day pays in this run, if one was chosen.
    const ShopData* ShopItem() const { return _shopItem; }

    static void Describe(engine::TypeInfo<DailyRewardItem>& t);

private:
    const ShopData* _shopItem = nullptr;
    int _availableReward = 0;
    int _lastReward = 0;
};
