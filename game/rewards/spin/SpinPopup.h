#pragma once
// The lucky spin's popup: a prize wheel, a spin button paid by a rewarded
// video and a close button. While the wheel turns both buttons are away; the
// prize then pops up in the result panel, is granted, and the panel closes by
// itself (coins once they have flown, skips and hints after a second, an item
// at once). Opened from the main menu (the coin counter stays after closing)
// or from a locked spin-only cell of the shop (the counter goes with it).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PrizeWheel.h"
#include "engine/ui/TextLabel.h"
#include "game/rewards/spin/LuckySpin.h"
#include "game/rewards/spin/RewardSpin.h"
#include "game/ui/BaseButton.h"

class SpinPopup : public engine::Component {
public:
    engine::Ref<BaseButton> btnClose;
    engine::Ref<BaseButton> btnSpin;
    engine::Ref<engine::SceneObject> panelResult;
    engine::Ref<engine::ui::Image> panelResultBG;
    engine::Ref<engine::SceneObject> resultItem;  // coins, skips, hints
    engine::Ref<engine::ui::Image> resultItemImage;
    engine::Ref<engine::ui::TextLabel> resultItemAmount;  // optional: "+100", "x2"
    engine::Ref<engine::SceneObject> resultSkin;          // an item, with its two buttons
    engine::Ref<engine::ui::Image> resultSkinImage;
    engine::Ref<engine::ui::PrizeWheel> wheel;
    engine::Ref<engine::ui::CanvasGroup> _container;  // optional: faded in on opening
    bool isSpinning = false;
    bool isOpenMain = false;  // opened from the main menu
    engine::Ref<engine::SceneObject> currentResultContainer;
    engine::Ref<RewardSpin> currentRewardSpin;

    // `isOpen`: true from the main menu, false from a shop cell.
    void OnOpen(bool isOpen);
    void OnClickSpin();
    void OnClickClose();
    void OnClickClosePanelResult();
    void OnClickUseNewSkin();

    static void Describe(engine::TypeInfo<SpinPopup>& t);

protected:
    void Awake() override;

private:
    void OnSpinStart();
    void OnSpinComplete(RewardSpin& prize);
    void ResetResultPanel();
    void CloseResultPanel();
    void ShowButtons();
    LuckySpin& Spin();

    std::unique_ptr<LuckySpin> spin_;
    // True from the moment the shown prize has been granted until its panel
    // starts closing: the result's buttons do nothing outside it, so a tap can
    // neither close the panel before the prize is paid nor close it twice.
    bool resultShown_ = false;
};
