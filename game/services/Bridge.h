#pragma once
// The one door from the game's screens to everything outside the game proper:
// rewarded videos, analytics events, house ads and the three web pages. It
// holds no game state; each operation forwards to the manager that owns it.
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/TypeInfo.h"
#include "game/foundation/Callback.h"

class Bridge : public engine::Component {
public:
    static void Describe(engine::TypeInfo<Bridge>& t);

    // The registered bridge; found in the scene or made on first use. None once a bridge was destroyed.
    static Bridge* Instance();

    void OpenRate();
    void TermsOfService();
    void PrivacyPolicy();
    bool IsRewardedAdReady();
    // `OnCompleted` runs later on the main thread, only if the viewer earned the reward.
    void ShowRewardedAd(Callback<> OnCompleted);
    float GetAdDuration();
    void ShowCrossAds(engine::Transform* container, float scale, float delayShow);
    void HideCrossAds(engine::Transform* container);
    void SendEventToFirebase(const std::string& eventName);
    void SendEventLoadLevel(int lv);
    void SendEventShowHint(int lv);
    void SendEventUnlockLevelByAd(int lv);
    void SendEventReviveLevel(bool isSpecial, int lv);
    void SendEventSpecialLevel(int lv);

    // The level number as analytics names carry it: at least two digits.
    static std::string LevelNumber(int lv);

    void Awake() override;
    void OnDestroy() override;

private:
    void SendEventToAdjust(const std::string& eventToken);
    void LevelEvent(const std::string& logPrefix, const std::string& eventPrefix, int lv);

    struct Statics {
        engine::Ref<Bridge> instance;
        std::mutex lockObject;
        bool applicationIsQuitting = false;
    };
    static Statics& statics();
};
