#pragma once
// The stored player state the features share, read from and written to the
// key-value store on every access: no cache, no batching, no instance state.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/store/KeyValueStore.h"
#include "game/rewards/shop/ShopTypes.h"
#include "game/rooms/TakecareItemAttribute.h"
#include "game/rooms/care/TakecareGroup.h"

class SectionSettings {
public:
    static constexpr int TotalLevel = 50;

    static bool SoundEnable();
    static void SoundEnable(bool value);
    static bool MusicEnable();
    static void MusicEnable(bool value);
    static int LastLevel();
    static void LastLevel(int value);
    static bool FirstOpen();
    static void FirstOpen(bool value);
    static int Coin();
    static void Coin(int value);
    static int Hint();
    static void Hint(int value);
    static int Skip();
    static void Skip(int value);
    static int PowerUp();
    static void PowerUp(int value);
    static bool IsReplyLevelLose();
    static void IsReplyLevelLose(bool value);
    static int AmountAngryWinLevel();
    static void AmountAngryWinLevel(int value);

    // The worn cosmetics (Normal when never stored) and the owned ones, in the order they were obtained.
    static SkinType CurrentSkinActive();
    static void CurrentSkinActive(SkinType value);
    static HatType CurrentHatActive();
    static void CurrentHatActive(HatType value);
    static VehicleType CurrentVehicleActive();
    static void CurrentVehicleActive(VehicleType value);
    static std::vector<SkinType> GetListSkinActives();
    static void SetListSkinActives(const std::vector<SkinType>& skins);
    static std::vector<HatType> GetListHatActives();
    static void SetListHatActives(const std::vector<HatType>& hats);
    static std::vector<VehicleType> GetListVehicleActives();
    static void SetListVehicleActives(const std::vector<VehicleType>& vehicles);

    static std::vector<int> GetListLevelUnlockByAds();
    static void SetListLevelUnlockByAds(const std::vector<int>& levels);
    static std::vector<int> GetCurrentRoomActives();
    static void SetListRoomActives(const std::vector<int>& items);
    static std::vector<int> GetListRoomUnlocks();
    static void SetListRoomUnlocks(const std::vector<int>& rooms);
    // True while the room list key has never been written.
    static bool FirstSetupRoom();

    static engine::DateTime RoomCoinLastClaimed();
    static void RoomCoinLastClaimed(const engine::DateTime& value);

    static bool FirstOpenRoom();
    static void FirstOpenRoom(bool value);
    static bool OpenRoomAtLV30();
    static void OpenRoomAtLV30(bool value);
    static bool OpenRoomAtLV60();
    static void OpenRoomAtLV60(bool value);
    static int BathroomPercentHealth();
    static void BathroomPercentHealth(int value);
    static int BedroomPercentHealth();
    static void BedroomPercentHealth(int value);
    static int MusicroomPercentHealth();
    static void MusicroomPercentHealth(int value);
    static int DiningroomPercentHealth();
    static void DiningroomPercentHealth(int value);
    // The health of a care group through the four keys above; None has none (reads 0, writes nothing).
    static int GetPercentHealth(TakecareGroup group);
    static void SetPercentHealth(TakecareGroup group, int value);

    // Null (no list yet) when the key is absent, empty, or does not hold a list record.
    static std::optional<std::vector<TakecareItemAttribute>> ListTakecareItems();
    static void ListTakecareItems(const std::vector<TakecareItemAttribute>& items);

    // Shared encodings, for the accessors that carry a feature's own enums.
    // Any value but 1 reads as false; one that is neither 0 nor 1 is also logged as damaged.
    static bool GetFlag(const std::string& key, int defaultValue);
    static void SetFlag(const std::string& key, bool value);
    // A whole number that only makes sense within [min, max]: anything else logs an
    // error naming the key and reads as the default.
    static int GetIntInRange(const std::string& key, int defaultValue, int min, int max);
    // Counters (coins, hints, quest amounts...) are never negative and grow by small
    // steps; above this no play can have brought them, and adding to them would overflow.
    static constexpr int kMaxCount = 1'000'000'000;
    static int GetCount(const std::string& key, int defaultValue = 0) {
        return GetIntInRange(key, defaultValue, 0, kMaxCount);
    }
    // A counter moved by `delta`, kept within 0 and kMaxCount: a reward past the
    // maximum stops there (a value beyond it would read as damaged, and the wallet
    // would empty), a cost below nothing stops at 0.
    static int AddCount(int current, long long delta);
    // An enum stored by member name; a name that is no member logs an error
    // naming the key and reads as the default.
    template <typename E>
    static E GetEnum(const std::string& key, E defaultValue);
    template <typename E>
    static void SetEnum(const std::string& key, E value);
    // Member names in list order; names that are no member are left out with an error.
    template <typename E>
    static std::vector<E> GetEnumList(const std::string& key);
    template <typename E>
    static void SetEnumList(const std::string& key, const std::vector<E>& values);

    static engine::KeyValueStore* Store();
};

// Keys kept by features directly; their features say what the values mean.
namespace SettingsKey {
inline constexpr const char* LevelStatusPrefix = "LevelStatusKey";  // + zero-based level index
inline constexpr const char* QuestAmountWinLevel = "QuestAmountWinLevel";
inline constexpr const char* QuestAmountPassLevel = "QuestAmountPassLevel";
inline constexpr const char* QuestAmountUseHint = "QuestAmountUseHint";
inline constexpr const char* QuestTrophyPointEarned = "QuestTrophyPointEarned";
inline constexpr const char* QuestTrophyPointClaim = "QuestTrophyPointClaim";
inline constexpr const char* LastQuestTime = "LastQuestTime";
inline constexpr const char* DailyQuestIDPrefix = "DailyQuestID";  // + quest ID
inline constexpr const char* TrophyIDPrefix = "TrophyID";          // + trophy point value
inline constexpr const char* LastReward = "LastReward";
inline constexpr const char* LastRewardTime = "LastRewardTime";
inline constexpr const char* HasRateKey = "HasRateKey";
inline constexpr const char* RateLevelKey = "RateLevelKey";
inline constexpr const char* CrossAdsTotal = "CROSS_ADS_TOTAL";
inline constexpr const char* CrossAdsInfoPrefix = "CROSS_ADS_INFO";  // + index
inline constexpr const char* FirstPlayDate = "first_play_date";
}  // namespace SettingsKey

template <typename E>
E SectionSettings::GetEnum(const std::string& key, E defaultValue) {
    engine::KeyValueStore* s = Store();
    if (!s || !s->HasKey(key)) return defaultValue;
    const char* defaultName = engine::EnumName(defaultValue);
    const std::string name = s->GetString(key, defaultName ? defaultName : "");
    E value = defaultValue;
    if (engine::ParseEnum(name, value)) return value;
    engine::Log::Error("Stored '" + key + "' holds '" + name + "', which is not a member; the default '" +
                       (defaultName ? defaultName : "") + "' is used");
    return defaultValue;
}

template <typename E>
void SectionSettings::SetEnum(const std::string& key, E value) {
    if (engine::KeyValueStore* s = Store()) s->SetString(key, engine::EnumName(value) ? engine::EnumName(value) : "");
}

template <typename E>
std::vector<E> SectionSettings::GetEnumList(const std::string& key) {
    std::vector<E> out;
    engine::KeyValueStore* s = Store();
    if (!s) return out;
    for (const std::string& name : s->GetStringArray(key)) {
        E value{};
        if (engine::ParseEnum(name, value))
            out.push_back(value);
        else
            engine::Log::Error("Stored '" + key + "' lists '" + name + "', which is not a member; it is left out");
    }
    return out;
}

template <typename E>
void SectionSettings::SetEnumList(const std::string& key, const std::vector<E>& values) {
    std::vector<std::string> names;
    for (E v : values) names.emplace_back(engine::EnumName(v) ? engine::EnumName(v) : "");
    if (engine::KeyValueStore* s = Store()) s->SetStringArray(key, names);
}
