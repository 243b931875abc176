/*
 * Looks up the ad, cross-ad or services manager at each call and forwards to it; when the manager
 * is absent the call does nothing, or answers false or zero. Instance and Awake both register the
 * bridge in the per-run Statics, and OnDestroy sets the flag that makes Instance return null from
 * then on. The level events share LevelEvent, which builds the log line and the analytics name
 * from the same padded number.
 */
#include "game/services/Bridge.h"

#include "game/foundation/PerRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/Application.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/ads/crossads/CrossAdsManager.h"
#include "game/services/ServicesManager.h"

ENGINE_COMPONENT(Bridge);

void Bridge::Describe(engine::TypeInfo<Bridge>& t) {
    t.Method("OpenRate", &Bridge::OpenRate)
        .Method("TermsOfService", &Bridge::TermsOfService)
        .Method("PrivacyPolicy", &Bridge::PrivacyPolicy);
}

// A restart of the engine is a fresh launch: nothing of the previous run carries over.
Bridge::Statics& Bridge::statics() {
    static PerRun<Statics> s;
    return s.Get();
}

Bridge* Bridge::Instance() {
    Statics& s = statics();
    // Tested first, so a late call during shutdown cannot put a new Bridge object into the scene.
    if (s.applicationIsQuitting) {
        engine::Log::Error(
            "[Singleton] Instance 'Bridge' already destroyed on application quit. Won't create again - "
            "returning null.");
        return nullptr;
    }
    if (Bridge* alive = s.instance.get()) return alive;
    std::lock_guard lock(s.lockObject);
    // Second look, now under the lock: another thread may have registered a bridge after the first
    // test.
    if (Bridge* alive = s.instance.get()) return alive;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    Bridge* found = e->scene().FindObjectOfType<Bridge>();
    if (!found) found = e->scene().CreateObject("Bridge")->AddComponent<Bridge>();
    // Covers a bridge found before its Awake has run; that Awake then sees itself registered and
    // stays.
    s.instance = found->ref<Bridge>();
    return found;
}

// Takes no lock on purpose of order: if AddComponent runs Awake at once, Instance still holds
// lockObject, and a std::mutex must not be locked twice by one thread.
void Bridge::Awake() {
    Statics& s = statics();
    if (Bridge* other = s.instance.get(); other && other != this) {
        // The duplicate's whole object goes, with its other components, and the return leaves the
        // first registration untouched.
        scene().Destroy(&gameObject());
        return;
    }
    s.instance = ref<Bridge>();
}

// An empty reference sets the flag as well, which covers a registered bridge that no longer
// resolves by the time this runs.
void Bridge::OnDestroy() {
    Statics& s = statics();
    // Only the registered bridge going away ends the run's bridge; a duplicate that removed itself does not.
    if (s.instance.get() == this || !s.instance.get()) s.applicationIsQuitting = true;
}

void Bridge::OpenRate() { engine::Application::OpenUrl(engine::Application::StoreListingUrl()); }
void Bridge::TermsOfService() { engine::Application::OpenUrl(engine::Application::TermsOfServiceUrl()); }
void Bridge::PrivacyPolicy() { engine::Application::OpenUrl(engine::Application::PrivacyPolicyUrl()); }

bool Bridge::IsRewardedAdReady() {
    KORVANE::AdsManager* ads = KORVANE::AdsManager::Instance();
    return ads && ads->IsRewardedAdReady();
}

// Without an ads manager the callback is dropped unrun, so no reward is given.
void Bridge::ShowRewardedAd(Callback<> OnCompleted) {
    engine::Log::Debug("Show Rewarded Ad");
    if (KORVANE::AdsManager* ads = KORVANE::AdsManager::Instance()) ads->ShowRewardedAd(std::move(OnCompleted));
}

float Bridge::GetAdDuration() {
    KORVANE::AdsManager* ads = KORVANE::AdsManager::Instance();
    return ads ? ads->AdDuration() : 0.0f;
}

void Bridge::ShowCrossAds(engine::Transform* container, float scale, float delayShow) {
    if (!container) return;
    container->setLocalScale({scale, scale, scale});
    // The container's own picture goes at once, so the house ad is what shows there.
    engine::SceneObject& box = container->gameObject();
    if (auto* image = box.GetComponent<engine::ui::Image>()) box.RemoveComponentNow(image);
    if (KORVANE::CrossAdsManager* crossAds = KORVANE::CrossAdsManager::Instance())
        crossAds->ShowCrossAds(container, delayShow);
}

// The container is ignored: the hide request goes to CrossAdsManager without naming a place.
void Bridge::HideCrossAds(engine::Transform*) {
    if (KORVANE::CrossAdsManager* crossAds = KORVANE::CrossAdsManager::Instance()) crossAds->HideCrossAds();
}

// May be called before analytics has started, because LogEventFirebase queues the event.
void Bridge::SendEventToFirebase(const std::string& eventName) {
    if (KORVANE::ServicesManager* services = KORVANE::ServicesManager::Instance())
        services->LogEventFirebase(eventName);
}

void Bridge::SendEventToAdjust(const std::string& eventToken) {
    if (KORVANE::ServicesManager* services = KORVANE::ServicesManager::Instance()) services->LogEventAdjust(eventToken);
}

// Pads to two digits and never cuts: 7 gives "07", 12 gives "12", 123 gives "123".
std::string Bridge::LevelNumber(int lv) { return (lv < 10 ? "0" : "") + std::to_string(lv); }

// For level 7, SendEventLoadLevel logs "Load Level 07" and sends "LevelLoaded_07".
void Bridge::LevelEvent(const std::string& logPrefix, const std::string& eventPrefix, int lv) {
    const std::string nn = LevelNumber(lv);
    engine::Log::Debug(logPrefix + nn);
    SendEventToFirebase(eventPrefix + nn);
}

void Bridge::SendEventLoadLevel(int lv) { LevelEvent("Load Level ", "LevelLoaded_", lv); }
void Bridge::SendEventShowHint(int lv) { LevelEvent("Hint Level ", "Hint_", lv); }
void Bridge::SendEventUnlockLevelByAd(int lv) { LevelEvent("Unlock Level Ad ", "UnlockLevelAd_", lv); }
void Bridge::SendEventReviveLevel(bool isSpecial, int lv) {
    if (isSpecial)
        LevelEvent("Revive Special Level ", "ReviveSpecialLevel_", lv);
    else
        LevelEvent("Revive Level ", "ReviveLevel_", lv);
}
void Bridge::SendEventSpecialLevel(int lv) { LevelEvent("Special Level ", "SpecialLevel_", lv); }
