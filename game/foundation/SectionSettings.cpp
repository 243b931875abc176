/*
 * Gives the game typed access to the player's saved state, with one key per setting. Reads and
 * writes go to the open store each time and nothing is cached here, so a getter reflects the
 * latest write. When no store is open, getters fall back to a default and setters do nothing.
 * Checks sit on the reading side: flags, level numbers and dates are tested as they are read,
 * while the plain integer setters write what they are given.
 */
#include "game/foundation/SectionSettings.h"

#include <algorithm>

#include "game/foundation/JsonableListWrapper.h"
#include "game/foundation/RoundTripTime.h"

namespace {
// Progress is saved under these strings, so changing one makes existing saves read as if that
// setting had never been stored. Go by the string and not the constant when looking into a save:
// kCurrentSkin is kept under CurrentPetDataKey and kHats under ListBallActivesKey.
constexpr const char* kSound = "SoundKey";
constexpr const char* kMusic = "MusicKey";
constexpr const char* kLastLevel = "LastLevelKey";
constexpr const char* kFirstOpen = "FirstOpenKey";
constexpr const char* kCoin = "CoinKey";
constexpr const char* kHint = "HintKey";
constexpr const char* kSkip = "SkipKey";
constexpr const char* kPowerUp = "PowerUpKey";
constexpr const char* kReplyLose = "IsReplyLevelLoseKey";
constexpr const char* kAngry = "AmountAngryWinLevel";
constexpr const char* kCurrentSkin = "CurrentPetDataKey";
constexpr const char* kCurrentHat = "CurrentBallDataKey";
constexpr const char* kCurrentVehicle = "CurrentVehicleDataKey";
constexpr const char* kSkins = "ListPetActivesKey";
constexpr const char* kHats = "ListBallActivesKey";
constexpr const char* kVehicles = "ListVehicleActivesKey";
constexpr const char* kLevelUnlockByAds = "ListLevelUnlockByAdsKey";
constexpr const char* kRoomActives = "CurrentRoomDataKey";
constexpr const char* kRoomUnlocks = "ListRoomUnlockKey";
constexpr const char* kRoomCoinClaimed = "RoomClaimCoinLastTimeKey";
constexpr const char* kFirstOpenRoom = "FirstOpenRoomKey";
constexpr const char* kRoom30 = "OpenRoomAtLevel30Key";
constexpr const char* kRoom60 = "OpenRoomAtLevel60Key";
constexpr const char* kBathroom = "BathroomPercentHealthKey";
constexpr const char* kBedroom = "BedroomPercentHealthKey";
constexpr const char* kMusicroom = "MusicroomPercentHealthKey";
constexpr const char* kDiningroom = "DiningroomPercentHealthKey";
constexpr const char* kTakecare = "TakecareItemKey";

// A missing store gives the caller its own default, so the getters built on this need no null
// test.
int GetInt(const char* key, int def) {
    engine::KeyValueStore* s = SectionSettings::Store();
    return s ? s->GetInt(key, def) : def;
}
void SetInt(const char* key, int v) {
    if (engine::KeyValueStore* s = SectionSettings::Store()) s->SetInt(key, v);
}
// With no store open the result is an empty list, which looks the same as a saved list with
// nothing in it.
std::vector<int> GetInts(const char* key) {
    engine::KeyValueStore* s = SectionSettings::Store();
    return s ? s->GetIntArray(key) : std::vector<int>{};
}
void SetInts(const char* key, const std::vector<int>& v) {
    if (engine::KeyValueStore* s = SectionSettings::Store()) s->SetIntArray(key, v);
}
}  // namespace

// Can return null, and logs on each call that does, so every caller has to test the pointer before
// using it.
engine::KeyValueStore* SectionSettings::Store() {
    engine::KeyValueStore* s = engine::KeyValueStore::Current();
    if (!s) engine::Log::Error("The player state was used with no store open");
    return s;
}

// The default is given as the stored number: 1 makes an unset flag read as true, 0 as false. Only
// an exact 1 is true, so a stored 2 reads as false even where the default is 1.
bool SectionSettings::GetFlag(const std::string& key, int defaultValue) {
    const int v = GetInt(key.c_str(), defaultValue);
    if (v != 0 && v != 1)
        engine::Log::Error("Stored '" + key + "' holds " + std::to_string(v) + ", which is no flag; it reads as false");
    return v == 1;
}

// Both bounds are included. With a range of 0 to 7 and a default of 0, a stored 7 is returned and
// a stored 9 becomes 0. The store is not corrected, so the error is logged again at the next read.
// The default should lie inside the range itself, or an unset key would be reported as damaged.
int SectionSettings::GetIntInRange(const std::string& key, int defaultValue, int min, int max) {
    const int v = GetInt(key.c_str(), defaultValue);
    if (v >= min && v <= max) return v;
    engine::Log::Error("Stored '" + key + "' holds " + std::to_string(v) + ", which is outside " + std::to_string(min) +
                       " to " + std::to_string(max) + "; the default " + std::to_string(defaultValue) + " is used");
    return defaultValue;
}
int SectionSettings::AddCount(int current, long long delta) {
    // The sum is made in long long, so two large int values cannot overflow before the clamp. A
    // count of 5 with a delta of -8 stops at 0 instead of turning negative.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(current) + delta, 0, kMaxCount));
}
void SectionSettings::SetFlag(const std::string& key, bool value) { SetInt(key.c_str(), value ? 1 : 0); }

bool SectionSettings::SoundEnable() { return GetFlag(kSound, 1); }
void SectionSettings::SoundEnable(bool v) { SetFlag(kSound, v); }
bool SectionSettings::MusicEnable() { return GetFlag(kMusic, 1); }
void SectionSettings::MusicEnable(bool v) { SetFlag(kMusic, v); }
// Levels count from 1, and a stored value past TotalLevel falls back to level 1, not to the last
// level.
int SectionSettings::LastLevel() { return GetIntInRange(kLastLevel, 1, 1, TotalLevel); }
void SectionSettings::LastLevel(int v) { SetInt(kLastLevel, v); }
// The default of 1 makes a new save read as a first open until false is written.
bool SectionSettings::FirstOpen() { return GetFlag(kFirstOpen, 1); }
void SectionSettings::FirstOpen(bool v) { SetFlag(kFirstOpen, v); }
int SectionSettings::Coin() { return GetCount(kCoin); }
// Takes the new total, not a change; AddCount is the way to work out a total that stays within
// bounds.
void SectionSettings::Coin(int v) { SetInt(kCoin, v); }
int SectionSettings::Hint() { return GetCount(kHint); }
void SectionSettings::Hint(int v) { SetInt(kHint, v); }
int SectionSettings::Skip() { return GetCount(kSkip); }
void SectionSettings::Skip(int v) { SetInt(kSkip, v); }
int SectionSettings::PowerUp() { return GetCount(kPowerUp); }
void SectionSettings::PowerUp(int v) { SetInt(kPowerUp, v); }
bool SectionSettings::IsReplyLevelLose() { return GetFlag(kReplyLose, 0); }
void SectionSettings::IsReplyLevelLose(bool v) { SetFlag(kReplyLose, v); }
int SectionSettings::AmountAngryWinLevel() { return GetCount(kAngry); }
void SectionSettings::AmountAngryWinLevel(int v) { SetInt(kAngry, v); }

SkinType SectionSettings::CurrentSkinActive() { return GetEnum(kCurrentSkin, SkinType::Normal); }
void SectionSettings::CurrentSkinActive(SkinType v) { SetEnum(kCurrentSkin, v); }
HatType SectionSettings::CurrentHatActive() { return GetEnum(kCurrentHat, HatType::Normal); }
void SectionSettings::CurrentHatActive(HatType v) { SetEnum(kCurrentHat, v); }
VehicleType SectionSettings::CurrentVehicleActive() { return GetEnum(kCurrentVehicle, VehicleType::Normal); }
void SectionSettings::CurrentVehicleActive(VehicleType v) { SetEnum(kCurrentVehicle, v); }
// The list and the current choice sit under separate keys, so writing one leaves the other as it
// was.
std::vector<SkinType> SectionSettings::GetListSkinActives() { return GetEnumList<SkinType>(kSkins); }
void SectionSettings::SetListSkinActives(const std::vector<SkinType>& v) { SetEnumList(kSkins, v); }
std::vector<HatType> SectionSettings::GetListHatActives() { return GetEnumList<HatType>(kHats); }
void SectionSettings::SetListHatActives(const std::vector<HatType>& v) { SetEnumList(kHats, v); }
std::vector<VehicleType> SectionSettings::GetListVehicleActives() { return GetEnumList<VehicleType>(kVehicles); }
void SectionSettings::SetListVehicleActives(const std::vector<VehicleType>& v) { SetEnumList(kVehicles, v); }


std::vector<int> SectionSettings::GetListLevelUnlockByAds() {
    std::vector<int> levels;
    // Order and duplicates are kept: a stored 2, 0, 2 comes back as 2, 2. The saved list itself is
    // not rewritten.
    for (int level : GetInts(kLevelUnlockByAds)) {
        if (level >= 1 && level <= TotalLevel)
            levels.push_back(level);
        else
            engine::Log::Error("Stored '" + std::string(kLevelUnlockByAds) + "' lists " + std::to_string(level) +
                               ", which is no level number; it is left out");
    }
    return levels;
}
// Replaces the whole list, so adding one level means reading the list, appending to it and writing
// it back.
void SectionSettings::SetListLevelUnlockByAds(const std::vector<int>& v) { SetInts(kLevelUnlockByAds, v); }
std::vector<int> SectionSettings::GetCurrentRoomActives() { return GetInts(kRoomActives); }
void SectionSettings::SetListRoomActives(const std::vector<int>& v) { SetInts(kRoomActives, v); }
std::vector<int> SectionSettings::GetListRoomUnlocks() { return GetInts(kRoomUnlocks); }
void SectionSettings::SetListRoomUnlocks(const std::vector<int>& v) { SetInts(kRoomUnlocks, v); }
bool SectionSettings::FirstSetupRoom() {
    engine::KeyValueStore* s = Store();
    // Tests that the key exists, not what it holds: once a room list has been saved, even an empty
    // one, this is false. With no store open it is true.
    return !s || !s->HasKey(kRoomActives);
}

engine::DateTime SectionSettings::RoomCoinLastClaimed() {
    engine::KeyValueStore* s = Store();
    // Taken once, so that the time written below and the time returned are the same instant.
    const engine::DateTime now = engine::DeviceClock::Now();
    if (!s) return now;
    // Reading has a side effect here: the first read on a new save stores the current time, which
    // starts the coin clock. The value is then read back and parsed like any other.
    if (!s->HasKey(kRoomCoinClaimed)) s->SetString(kRoomCoinClaimed, RoundTripTime::Format(now));
    const auto stored = s->Get(kRoomCoinClaimed);
    const std::string text = stored && stored->type == engine::KeyValueStore::Type::String
                                 ? stored->s
                                 : std::string("(a value that is not a text)");
    if (auto parsed = RoundTripTime::Parse(text)) return *parsed;
    // A damaged value would otherwise stop the room's coin clock for good:
    // start it again from now.
    engine::Log::Error("Stored '" + std::string(kRoomCoinClaimed) + "' holds '" + text +
                       "', which is not a round-trip date; the current time is stored instead");
    s->SetString(kRoomCoinClaimed, RoundTripTime::Format(now));
    return now;
}
void SectionSettings::RoomCoinLastClaimed(const engine::DateTime& v) {
    // Must use the same format that the getter parses, or the next read would replace the time
    // with the current one.
    if (engine::KeyValueStore* s = Store()) s->SetString(kRoomCoinClaimed, RoundTripTime::Format(v));
}

// Unlike FirstOpen, this flag and the two room flags after it are false on a new save.
bool SectionSettings::FirstOpenRoom() { return GetFlag(kFirstOpenRoom, 0); }
void SectionSettings::FirstOpenRoom(bool v) { SetFlag(kFirstOpenRoom, v); }
bool SectionSettings::OpenRoomAtLV30() { return GetFlag(kRoom30, 0); }
void SectionSettings::OpenRoomAtLV30(bool v) { SetFlag(kRoom30, v); }
bool SectionSettings::OpenRoomAtLV60() { return GetFlag(kRoom60, 0); }
void SectionSettings::OpenRoomAtLV60(bool v) { SetFlag(kRoom60, v); }
int SectionSettings::BathroomPercentHealth() { return GetCount(kBathroom); }
void SectionSettings::BathroomPercentHealth(int v) { SetInt(kBathroom, v); }
int SectionSettings::BedroomPercentHealth() { return GetCount(kBedroom); }
void SectionSettings::BedroomPercentHealth(int v) { SetInt(kBedroom, v); }
int SectionSettings::MusicroomPercentHealth() { return GetCount(kMusicroom); }
void SectionSettings::MusicroomPercentHealth(int v) { SetInt(kMusicroom, v); }
int SectionSettings::DiningroomPercentHealth() { return GetCount(kDiningroom); }
void SectionSettings::DiningroomPercentHealth(int v) { SetInt(kDiningroom, v); }

int SectionSettings::GetPercentHealth(TakecareGroup group) {
    // There is no default label, so a compiler with switch warnings on can point out a group added
    // to the enum but not handled here.
    switch (group) {
        case TakecareGroup::Bathroom: return BathroomPercentHealth();
        case TakecareGroup::Bedroom: return BedroomPercentHealth();
        case TakecareGroup::Musicroom: return MusicroomPercentHealth();
        case TakecareGroup::Diningroom: return DiningroomPercentHealth();
        case TakecareGroup::None: break;
    }
    // Reached for None. The caller cannot tell this 0 from a room whose stored value is 0.
    return 0;
}

void SectionSettings::SetPercentHealth(TakecareGroup group, int value) {
    switch (group) {
        case TakecareGroup::Bathroom: BathroomPercentHealth(value); break;
        case TakecareGroup::Bedroom: BedroomPercentHealth(value); break;
        case TakecareGroup::Musicroom: MusicroomPercentHealth(value); break;
        case TakecareGroup::Diningroom: DiningroomPercentHealth(value); break;
        // None has no key of its own, so the value is dropped. A new group needs a case here as
        // well as in GetPercentHealth, or its writes would be lost.
        case TakecareGroup::None: break;
    }
}

// No value means that no usable list is saved, while a list saved with no items comes back as an
// empty vector, so callers can tell the two apart.
std::optional<std::vector<TakecareItemAttribute>> SectionSettings::ListTakecareItems() {
    engine::KeyValueStore* s = Store();
    if (!s) return std::nullopt;
    const std::string text = s->GetString(kTakecare, "");
    if (text.empty()) return std::nullopt;
    JsonableListWrapper<TakecareItemAttribute> wrapper;
    std::string error;
    // On failure the wrapper may be partly filled, so it is discarded whole. The text stays in the
    // store until the setter below overwrites it.
    if (!engine::FromJsonText(text, wrapper, &error)) {
        engine::Log::Error("Stored '" + std::string(kTakecare) + "' is not a list record (" + error +
                           "); it reads as no list");
        return std::nullopt;
    }
    return wrapper.list;
}

void SectionSettings::ListTakecareItems(const std::vector<TakecareItemAttribute>& items) {
    // Wrapped because the getter parses an object with a "list" field, not a bare array; both
    // sides have to keep the same wrapper. Each call replaces the whole saved list.
    if (engine::KeyValueStore* s = Store())
        s->SetString(kTakecare, engine::ToJsonText(JsonableListWrapper<TakecareItemAttribute>(items)));
}
