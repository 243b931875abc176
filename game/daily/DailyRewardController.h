#pragma once
// The reward calendar: one day can be claimed per calendar day of the device
// clock, from 00:00:01 of the day after the last claim. Missed days do not
// break the run of days; after the last day it starts again at day 1.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/TypeInfo.h"

class DailyRewardItem;

class DailyRewardController : public engine::Component {
public:
    engine::DateTime lastRewardTime;
    int availableReward = 0;  // the day claimable now; equal to lastReward when none is
    int lastReward = 0;       // the last day claimed, 0 before the first claim of a run of days
    std::vector<engine::Ref<DailyRewardItem>> rewards;
    float timeToShow = 0;

    void CheckReward(bool isRunOnUpdate);
    // Records a claim of `availableReward`; false (and nothing recorded) when there is none to claim.
    bool ClaimPrize();
    void ClaimWhenClose();
    bool ShowHideNotification() const;
    // Seconds until the next day becomes claimable; negative once it is.
    double GetTimeDifference() const;
    DailyRewardItem* GetReward(int day) const;
    void Reset();

    static std::string GetLastRewardKey();
    static std::string GetLastRewardTimeKey();

    static void Describe(engine::TypeInfo<DailyRewardController>& t);

private:
    void UpdateAll();
};
