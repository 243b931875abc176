#pragma once
// One daily quest: in progress (go button), claimable once its counter
// reaches the target (claim button), done once claimed (tick).
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/daily/DailyQuestType.h"

class DailyQuestItemView : public engine::Component {
public:
    int ID = 0;
    DailyQuestType Type = DailyQuestType::LoginToTheGame;
    int _pointEarned = 0;
    int _amount = 1;
    engine::Ref<engine::ui::Image> _progressImage;
    engine::Ref<engine::SceneObject> _btnClaim, _btnGoto, _btnTick;
    engine::Ref<engine::ui::TextLabel> _progressText;  // optional: "1/3"
    int earned = 0;  // progress as of the last refresh

    bool IsClaim() const;
    void IsClaim(bool value);
    bool CanClaim() const { return !IsClaim() && earned >= _amount; }

    void UpdateUI();
    void OnClaimButtonClick();
    void OnGotoButtonClick();
    void ResetQuest() { IsClaim(false); }

    static void Describe(engine::TypeInfo<DailyQuestItemView>& t);
};
