/*
 * Keeps the day's quest counters and trophy points in the settings store and starts them over when
 * the day changes. Play events raise a counter through TriggerQuestAmount, claimed quests add
 * points, and the chests open against those points. The values live in the store, not in this
 * object, so the static accessors need no instance. CheckReward settles the day first and redraws
 * quests and chests afterwards, so they show the values left by a reset.
 */
#include "game/daily/DailyQuestController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/daily/DailyPopup.h"
#include "game/daily/DailyQuestItemView.h"
#include "game/daily/DailyQuestTrophy.h"
#include "game/daily/StoredDate.h"
#include "game/foundation/RoundTripTime.h"
#include "game/foundation/SectionSettings.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(DailyQuestController);

void DailyQuestController::Describe(engine::TypeInfo<DailyQuestController>& t) {
    t.Field("_trophyFillImage", &DailyQuestController::_trophyFillImage)
        .Field("quests", &DailyQuestController::quests)
        .Field("trophies", &DailyQuestController::trophies);
}

namespace {
// Without a store the write is dropped, so the setters below need no check of their own.
void SetCount(const char* key, int value) {
    if (engine::KeyValueStore* s = SectionSettings::Store()) s->SetInt(key, value);
}
}  // namespace

int DailyQuestController::AmountWinLevel() { return SectionSettings::GetCount(SettingsKey::QuestAmountWinLevel); }
void DailyQuestController::AmountWinLevel(int v) { SetCount(SettingsKey::QuestAmountWinLevel, v); }
int DailyQuestController::AmountPassLevel() { return SectionSettings::GetCount(SettingsKey::QuestAmountPassLevel); }
void DailyQuestController::AmountPassLevel(int v) { SetCount(SettingsKey::QuestAmountPassLevel, v); }
int DailyQuestController::AmountUseHint() { return SectionSettings::GetCount(SettingsKey::QuestAmountUseHint); }
void DailyQuestController::AmountUseHint(int v) { SetCount(SettingsKey::QuestAmountUseHint, v); }
int DailyQuestController::TrophyPointEarned() { return SectionSettings::GetCount(SettingsKey::QuestTrophyPointEarned); }
void DailyQuestController::TrophyPointEarned(int v) { SetCount(SettingsKey::QuestTrophyPointEarned, v); }
int DailyQuestController::TrophyPointClaim() { return SectionSettings::GetCount(SettingsKey::QuestTrophyPointClaim); }
void DailyQuestController::TrophyPointClaim(int v) { SetCount(SettingsKey::QuestTrophyPointClaim, v); }

DailyQuestController* DailyQuestController::Current() {
    UIController* ui = UIController::Existing();
    DailyPopup* popup = ui ? ui->DailyPopup.get() : nullptr;
    return popup ? popup->DailyQuestController.get() : nullptr;
}

void DailyQuestController::CheckReward() {
    const engine::DateTime today = daily::TodayDayStart();
    auto stampToday = [&today] {
        if (engine::KeyValueStore* s = SectionSettings::Store())
            s->SetString(SettingsKey::LastQuestTime, RoundTripTime::Format(today));
    };
    if (const auto stored = daily::ReadStoredDate(SettingsKey::LastQuestTime)) {
        lastTime = *stored;
        const double hours = daily::HoursBetween(lastTime, engine::DeviceClock::Now());
        // Whole days are counted from the stamp, which is a day's start. With a stamp of Monday
        // 00:00, a check at 23:30 gives 23.5 / 24, cut to 0, and nothing resets; Tuesday at 01:00
        // gives 25 / 24, cut to 1, and the day starts over. Because of fabs, a clock set back 24
        // hours or more before the stamp resets too.
        if (static_cast<long long>(std::fabs(hours) / 24) >= 1) {
            ResetDailyVariable();
            // The new day is stamped by the check that resets it; left for the next
            // check, that one would reset again and lose what was played in between.
            stampToday();
        }
        UpdateQuests();
        UpdateTrophy();
        return;
    }
    // No readable stamp, as on a first run, counts as a new day. The stamp is written after the
    // reset because ResetDailyVariable deletes that key.
    ResetDailyVariable();
    UpdateQuests();
    UpdateTrophy();
    stampToday();
}

// Clears the claim flags along with the counters: a flag left set would keep its quest or chest
// closed on the new day. They are cleared through the two lists, so a view absent from them keeps
// its flag.
void DailyQuestController::ResetDailyVariable() {
    AmountWinLevel(0);
    AmountPassLevel(0);
    AmountUseHint(0);
    TrophyPointEarned(0);
    TrophyPointClaim(0);
    for (const auto& q : quests)
        if (DailyQuestItemView* quest = q.get()) quest->IsClaim(false);
    for (const auto& t : trophies)
        if (DailyQuestTrophy* trophy = t.get()) trophy->IsClaim(false);
    if (engine::KeyValueStore* s = SectionSettings::Store()) s->DeleteKey(SettingsKey::LastQuestTime);
    engine::Log::Debug("Reset Quest");
}

// The login quest has no counter to raise, since its view takes the progress as 1. The refresh at
// the end copies the new count into the quests, where CanClaim reads it.
void DailyQuestController::TriggerQuestAmount(DailyQuestType type) {
    switch (type) {
        case DailyQuestType::PassTheLevel: AmountPassLevel(SectionSettings::AddCount(AmountPassLevel(), 1)); break;
        case DailyQuestType::UseTheHint: AmountUseHint(SectionSettings::AddCount(AmountUseHint(), 1)); break;
        case DailyQuestType::WinTheGame: AmountWinLevel(SectionSettings::AddCount(AmountWinLevel(), 1)); break;
        case DailyQuestType::LoginToTheGame: break;
    }
    UpdateQuests();
}

void DailyQuestController::UpdateQuests() {
    for (const auto& q : quests)
        if (DailyQuestItemView* quest = q.get()) quest->UpdateUI();
}

void DailyQuestController::UpdateTrophy() {
    for (const auto& t : trophies)
        if (DailyQuestTrophy* trophy = t.get()) trophy->UpdateUI();
    // The bar is full at 100 points: 45 points fill 0.45 of it, and 130 are held at 1.
    if (engine::ui::Image* bar = _trophyFillImage.get())
        bar->SetFillAmount(std::clamp(static_cast<float>(TrophyPointEarned()) / 100.0f, 0.0f, 1.0f));
}

bool DailyQuestController::ShowHideNotification() const {
    for (const auto& q : quests)
        if (const DailyQuestItemView* quest = q.get(); quest && quest->CanClaim()) return true;
    for (const auto& t : trophies)
        if (const DailyQuestTrophy* trophy = t.get(); trophy && trophy->CanClaim()) return true;
    return false;
}
