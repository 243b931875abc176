#pragma once
// The daily quests tab: three play counters (levels won, levels passed, hints
// used) that quests watch, the points claimed quests add up to, and the chests
// along the 100-point bar. Everything starts over once per calendar day.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "game/daily/DailyQuestType.h"

class DailyQuestItemView;
class DailyQuestTrophy;

class DailyQuestController : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _trophyFillImage;
    std::vector<engine::Ref<DailyQuestItemView>> quests;
    std::vector<engine::Ref<DailyQuestTrophy>> trophies;
    engine::DateTime lastTime;

    static int AmountWinLevel();
    static void AmountWinLevel(int value);
    static int AmountPassLevel();
    static void AmountPassLevel(int value);
    static int AmountUseHint();
    static void AmountUseHint(int value);
    static int TrophyPointEarned();
    static void TrophyPointEarned(int value);
    static int TrophyPointClaim();
    static void TrophyPointClaim(int value);
    static bool IsLoginToGame() { return true; }

    void CheckReward();
    void TriggerQuestAmount(DailyQuestType type);
    void UpdateTrophy();
    bool ShowHideNotification() const;
    bool IsClaimAvailable() const { return ShowHideNotification(); }

    // The running game's quests, for the play events that count towards them
    // (none in a scene without the daily popup).
    static DailyQuestController* Current();

    static void Describe(engine::TypeInfo<DailyQuestController>& t);

private:
    void ResetDailyVariable();
    void UpdateQuests();
};
