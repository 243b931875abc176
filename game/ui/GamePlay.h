#pragma once
// The HUD over a running level: level number and title, back to the level
// list, replay, hint, skip, shop, free coins and the item-unlock widget.
// Hints and skips cost a stored counter or, at 0, a rewarded video.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

class ShopUnlockItem;

class GamePlay : public engine::Component {
public:
    engine::Ref<engine::ui::TextLabel> LevelName;
    engine::Ref<engine::SceneObject> BtnHint;
    engine::Ref<engine::SceneObject> _hintVideo;
    engine::Ref<engine::ui::TextLabel> _hintNumberText;
    engine::Ref<engine::SceneObject> _skipLvVideo;
    engine::Ref<engine::ui::TextLabel> _skipNumberText;
    engine::Ref<engine::SceneObject> panelResult;
    engine::Ref<engine::ui::Image> panelResultBG;
    engine::Ref<engine::SceneObject> resultItem;
    engine::Ref<engine::ui::TextLabel> title;
    engine::Ref<engine::SceneObject> _btnCoinFree;
    engine::Ref<ShopUnlockItem> _shopUnlockItem;

    void OnOpen();
    void OnClose();
    void UpdateUIButtonHint();
    void UpdateUIButtonSkip();
    void UpdateUIButtonPowerUp();
    bool BlockClick() const;

    void OnClickSelectLevel();
    void OnClickReplayLevel();
    void OnClickShopBtn();
    void OnClickFreeCoin();
    void OnClickHint();
    void OnClickSkip();

    static void Describe(engine::TypeInfo<GamePlay>& t);
};
