/*
 * Draws one day of the reward calendar and pays out its prize. UpdateUI copies the calendar's two
 * day numbers into the item, and the claim test judges by those copies, so it is as fresh as the
 * last redraw. ClaimPrize has the calendar record the claim first and pays only when that
 * succeeds.
 */
#include "game/daily/DailyRewardItem.h"

#include "engine/core/Random.h"
#include "game/daily/DailyPopup.h"
#include "game/daily/DailyRewardController.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(DailyRewardItem);

void DailyRewardItem::Describe(engine::TypeInfo<DailyRewardItem>& t) {
    t.Field("day", &DailyRewardItem::day)
        .Field("_hintAmount", &DailyRewardItem::_hintAmount)
        .Field("_powerAmount", &DailyRewardItem::_powerAmount)
        .Field("_coinAmount", &DailyRewardItem::_coinAmount)
        .Field("_rewardSkin", &DailyRewardItem::_rewardSkin)
        .Field("_image", &DailyRewardItem::_image)
        .Field("_button", &DailyRewardItem::_button)
        .Field("_claimedSprite", &DailyRewardItem::_claimedSprite)
        .Field("_unclaimedAvailableSprite", &DailyRewardItem::_unclaimedAvailableSprite)
        .Field("_unclaimedUnavailableSprite", &DailyRewardItem::_unclaimedUnavailableSprite)
        .Field("_unclaimedAvailableObj", &DailyRewardItem::_unclaimedAvailableObj)
        .Field("_rewardSkinObj", &DailyRewardItem::_rewardSkinObj)
        .Field("_skinImage", &DailyRewardItem::_skinImage)
        .Method("ClaimPrize", &DailyRewardItem::ClaimPrize);
}

namespace {
DailyPopup* Popup() {
    UIController* ui = UIController::Existing();
    return ui ? ui->DailyPopup.get() : nullptr;
}
// Null when the UI or its popup is absent: UpdateUI then keeps its earlier numbers, and ClaimPrize
// pays nothing.
DailyRewardController* Calendar() {
    DailyPopup* popup = Popup();
    return popup ? popup->DailyRewardController.get() : nullptr;
}
}  // namespace

void DailyRewardItem::UpdateUI() {
    if (DailyRewardController* calendar = Calendar()) {
        _availableReward = calendar->availableReward;
        _lastReward = calendar->lastReward;
    }
    engine::ui::Button* button = _button.get();
    // Switched off first, so that only the claimable branch below has to touch the button again.
    if (button) button->SetInteractable(false);
    engine::ui::Image* frame = _image.get();
    auto show = [frame](const std::string& sprite) {
        if (frame && !sprite.empty()) frame->SetSprite(sprite);
    };
    // With day 4 available and day 3 claimed last, days 1 to 3 show as claimed, day 4 is open and
    // later days are locked. Once day 4 is claimed both numbers are 4, and it joins the claimed
    // ones.
    if (day < _availableReward) {
        show(_claimedSprite);
    } else if (day == _availableReward) {
        if (day == _lastReward) {
            show(_claimedSprite);
        } else {
            show(_unclaimedAvailableSprite);
            if (button) button->SetInteractable(true);
        }
        if (engine::SceneObject* highlight = _unclaimedAvailableObj.get()) highlight->SetActive(true);
    } else {
        show(_unclaimedUnavailableSprite);
    }

    // The cosmetic is chosen once per run, among the locked items won only at random.
    if (_rewardSkin && !_shopItem) {
        const std::vector<const ShopData*> candidates = ShopWardrobe::Current().GetAllItemAvailableForRandom();
        if (!candidates.empty()) {
            // The index relies on Range leaving out its upper bound: 3 candidates need 0 to 2.
            _shopItem = candidates[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(candidates.size())))];
            if (engine::ui::Image* picture = _skinImage.get()) picture->SetSprite(_shopItem->IconUnlockPath);
        }
        // With no candidate the slot is hidden, and the next redraw tries again because _shopItem
        // is still null.
        if (engine::SceneObject* slot = _rewardSkinObj.get()) slot->SetActive(_shopItem != nullptr);
    }
}

// The calendar records its own available day while the amounts paid are this item's, so this must
// be called on the item of the available day.
void DailyRewardItem::ClaimPrize() {
    DailyRewardController* calendar = Calendar();
    // Nothing is paid for a claim the calendar refused.
    if (!calendar || !calendar->ClaimPrize()) return;
    UIController* ui = UIController::Instance();
    if (_hintAmount != 0) ui->OnHintChanged(_hintAmount);
    if (_coinAmount != 0) ui->OnCoinChanged(_coinAmount, true);
    if (_powerAmount != 0) ui->OnPowerUpChanged(_powerAmount);
    if (_rewardSkin && _shopItem) {
        ShopWardrobe& wardrobe = ShopWardrobe::Current();
        if (_shopItem->Type == ShopItemType::Skin)
            wardrobe.ChangeSkin(_shopItem->SkinID);
        else if (_shopItem->Type == ShopItemType::Hat)
            wardrobe.ChangeHat(_shopItem->HatID);
    }
    if (DailyPopup* popup = Popup()) popup->ShowHideNotification();
}

void DailyRewardItem::ClaimPrizeWhenClose() {
    // The controller calls this on every item when closing, so the test picks out the one whose
    // day is open.
    if (CanClaim()) ClaimPrize();
}

std::string DailyRewardItem::PrizeText() const {
    std::string text = "Day " + std::to_string(day) + ":";
    // The flag lives inside the lambda and changes only when an amount is written, so a day with
    // coins alone reads "Day 3: 100 coins", with no leading comma.
    auto add = [&text, first = true](int amount, const char* what) mutable {
        if (amount == 0) return;
        text += (first ? " " : ", ") + std::to_string(amount) + " " + what;
        first = false;
    };
    add(_hintAmount, "hints");
    add(_coinAmount, "coins");
    add(_powerAmount, "power-ups");
    if (_rewardSkin && _shopItem) text += ", " + _shopItem->IdName();
    return text;
}
