#pragma once
// A chest on the daily points bar: locked ("on") until the day's points reach
// it, open ("unlock") and tappable until claimed, then closed ("off"). It also
// shows closed once a chest of equal or higher value was claimed today.
#include <string>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class DailyQuestTrophy : public engine::Component {
public:
    engine::Ref<engine::SkeletonGraphic> _giftSkeleton;  // optional
    engine::Ref<engine::ui::Button> _button;
    int _point = 0;
    int _coinEarn = 0;
    // The interface canvas draws pictures, not skeletons: the chest's picture
    // follows its animation, one per state.
    engine::Ref<engine::ui::Image> _giftImage;
    std::string _offSprite, _onSprite, _unlockSprite;

    bool IsClaim() const;
    void IsClaim(bool value);
    bool CanClaim() const;
    // "off", "on" or "unlock", as of the last refresh.
    const std::string& State() const { return state_; }

    void UpdateUI();
    void OnTrophyClick();
    void ResetTrophy() { IsClaim(false); }

    static void Describe(engine::TypeInfo<DailyQuestTrophy>& t);

protected:
    // A chest coming into view (its tab switched on) shows the day's points as they are now.
    void OnEnable() override { UpdateUI(); }

private:
    void Show(const std::string& animation, const std::string& sprite);
    std::string state_;
};
