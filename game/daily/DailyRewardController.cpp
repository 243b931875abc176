/*
 * Works out which day of the reward calendar is open and records claims in the player's store.
 * CheckReward turns the stored day and date into availableReward and lastReward, then has the
 * items redraw from them. ClaimPrize works on the availableReward left by the latest check, so a
 * check has to come first.
 */
#include "game/daily/DailyRewardController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/daily/DailyRewardItem.h"
#include "game/daily/StoredDate.h"
#include "game/foundation/RoundTripTime.h"
#include "game/foundation/SectionSettings.h"
#include "game/ui/SoundManager.h"

ENGINE_COMPONENT(DailyRewardController);

void DailyRewardController::Describe(engine::TypeInfo<DailyRewardController>& t) {
    t.Field("rewards", &DailyRewardController::rewards)
        .Field("availableReward", &DailyRewardController::availableReward)
        .Field("lastReward", &DailyRewardController::lastReward)
        .Method("ClaimWhenClose", &DailyRewardController::ClaimWhenClose);
}

std::string DailyRewardController::GetLastRewardKey() { return SettingsKey::LastReward; }
std::string DailyRewardController::GetLastRewardTimeKey() { return SettingsKey::LastRewardTime; }

void DailyRewardController::UpdateAll() {
    for (const auto& r : rewards)
        if (DailyRewardItem* item = r.get()) item->UpdateUI();
}

void DailyRewardController::CheckReward(bool isRunOnUpdate) {
    // On the per-frame path, frame time adds up until timeToShow reaches 3, and only then does one
    // check run; a call with false checks at once.
    if (isRunOnUpdate && timeToShow < 3) {
        timeToShow += engine::Time::deltaTime();
        return;
    }
    timeToShow = 0;
    const int days = static_cast<int>(rewards.size());
    // A day beyond the calendar cannot have been claimed: such a value reads as no claim yet.
    lastReward = SectionSettings::GetIntInRange(SettingsKey::LastReward, 0, 0, days);
    const std::optional<engine::DateTime> stored = daily::ReadStoredDate(SettingsKey::LastRewardTime);
    if (!stored) {
        availableReward = 1;
        UpdateAll();
        return;
    }
    lastRewardTime = *stored;
    const double hours = daily::HoursBetween(lastRewardTime, engine::DeviceClock::Now());
    engine::Log::Debug(" Last claim was " + std::to_string(static_cast<long long>(hours)) + " hours ago.");
    // Cutting off the fraction leaves full days. After a claim on Monday the stored time is Monday
    // 00:00:01, so Monday 22:00 gives 0 and Tuesday 00:00:01 gives exactly 24 hours, hence 1.
    const long long wholeDays = static_cast<long long>(std::fabs(hours) / 24);
    // Less than a day since the stored day start, or the clock was set back behind it.
    if (wholeDays < 1 || hours <= 0) {
        availableReward = lastReward;
        UpdateAll();
        return;
    }
    // With 7 rewards and day 3 claimed last, day 4 opens whether one day or five have passed.
    if (lastReward != days) {
        availableReward = lastReward + 1;
        UpdateAll();
        engine::Log::Debug(" Available Reward " + std::to_string(availableReward) + " Last Reward " +
                           std::to_string(lastReward));
        return;
    }
    // The last day was the last claim: the calendar starts again.
    availableReward = 1;
    // Without this, a calendar of one day would have both numbers at 1 and show its reopened day
    // as claimed.
    lastReward = 0;
    UpdateAll();
}

bool DailyRewardController::ClaimPrize() {
    if (availableReward <= 0) {
        engine::Log::Error("Error! The player is trying to claim the same reward twice.");
        return false;
    }
    DailyRewardItem* item = GetReward(availableReward);
    engine::Log::Debug(" Reward [" + (item ? item->PrizeText() : "Day " + std::to_string(availableReward)) +
                       "] Claimed!");
    if (engine::KeyValueStore* s = SectionSettings::Store()) {
        s->SetInt(SettingsKey::LastReward, availableReward);
        // The day start, not the hour of the claim: the next day opens at 00:00:01 tomorrow.
        s->SetString(SettingsKey::LastRewardTime, RoundTripTime::Format(daily::TodayDayStart()));
    }
    lastReward = SectionSettings::GetIntInRange(SettingsKey::LastReward, 0, 0, static_cast<int>(rewards.size()));
    UpdateAll();
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->buttonDailyBonusCollect);
    return true;
}

void DailyRewardController::ClaimWhenClose() {
    // A claim redraws the items, so the ones still to come in the loop judge by the new state.
    for (const auto& r : rewards)
        if (DailyRewardItem* item = r.get()) item->ClaimPrizeWhenClose();
}

bool DailyRewardController::ShowHideNotification() const {
    for (const auto& r : rewards)
        if (const DailyRewardItem* item = r.get(); item && item->CanClaim()) return true;
    return false;
}

double DailyRewardController::GetTimeDifference() const {
    // From a stored 00:00:01 to 18:00:01 the same day this gives 24 - 18 = 6 hours, or 21600
    // seconds. After a claim, CheckReward must reload lastRewardTime before the result follows it.
    return daily::HoursBetween(engine::DeviceClock::Now(), lastRewardTime) * 3600.0 + 24 * 3600.0;
}

DailyRewardItem* DailyRewardController::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
    return rewards[static_cast<std::size_t>(day - 1)].get();
}

void DailyRewardController::Reset() {
    // Only the store is cleared; the fields keep their values until the next CheckReward.
    if (engine::KeyValueStore* s = SectionSettings::Store()) {
        s->DeleteKey(SettingsKey::LastReward);
        s->DeleteKey(SettingsKey::LastRewardTime);
    }
}
