/*
 * Brings up the social, analytics, remote-configuration and messaging services and carries most of
 * their completions over to the main thread. Awake starts the social part; Start checks the
 * analytics dependencies, and an Available answer leads to StartServices, which sets up the rest.
 * Update drains both queues, but the event queue only while isFirebaseInitialized is set, so
 * LogEventFirebase can be called earlier. Remote values pass through a chain of defaults, fetch,
 * activation and application, in which each step is begun from the completion of the one before.
 */
#include "game/services/ServicesManager.h"

#include "engine/core/Log.h"
#include "engine/net/Application.h"
#include "engine/store/KeyValueStore.h"
#include "game/ads/AdsManager.h"
#include "game/foundation/RoundTripTime.h"
#include "game/foundation/SectionSettings.h"
#include "game/ads/crossads/CrossAdsManager.h"
#include "game/services/RemoteValues.h"
#include "sdk/Services.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::ServicesManager);

void ServicesManager::Describe(engine::TypeInfo<ServicesManager>& t) {
    t.Field("topic", &ServicesManager::topic).Field("isFirebaseInitialized", &ServicesManager::isFirebaseInitialized);
}

// The returned function holds the queue weakly, so a service that keeps a completion for long does
// not keep the queue alive. If the queue is gone, the action is dropped. Posted actions run when
// Update drains the queue, which is why they may use `this`, while the completions around them
// should do no more than post.
std::function<void(std::function<void()>)> ServicesManager::Poster() const {
    std::weak_ptr<engine::MainThreadQueue> queue = ExecuteOnMainThread;
    return [queue](std::function<void()> action) {
        if (auto q = queue.lock()) q->Post(std::move(action));
    };
}

void ServicesManager::Awake() {
    // The base call must come first: the next line tests whether this object is now due for
    // destruction, and returning there keeps a second manager from starting the social service
    // again.
    Singleton<ServicesManager>::Awake();
    if (scene().IsPendingDestroy(&gameObject())) return;  // a second manager
    // Filled in here because SetUpMessaging later subscribes with it.
    if (topic.empty()) topic = engine::Application::PackageIdentifier();
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    sdk::social::Social& social = services->Social();
    // The social service may already be running when a manager wakes; then the activation is
    // reported and Start is not called again.
    if (social.IsStarted()) {
        social.ActivateApp();
        return;
    }
    // Used purely as a sign of life: the completion below reads no member and gives up once the
    // manager's queue has gone.
    std::weak_ptr<engine::MainThreadQueue> alive = ExecuteOnMainThread;
    social.Start(
        [alive] {
            sdk::Services* s = sdk::Services::Current();
            if (!s || alive.expired()) return;
            if (s->Social().IsStarted())
                s->Social().ActivateApp();
            else
                engine::Log::Debug("Failed to Initialize the Zelko SDK");
        },
        [](bool) { engine::Log::Debug("OnHideZelko"); });
}

void ServicesManager::Start() {
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    auto post = Poster();
    // The outer callback captures `this` but merely passes it on; the status is judged on the main
    // thread. With any status other than Available, StartServices is not run and
    // isFirebaseInitialized stays as it was, so events already queued keep waiting.
    services->Analytics().CheckDependencies([post, this](sdk::analytics::DependencyStatus status) {
        post([this, status] {
            if (status == sdk::analytics::DependencyStatus::Available)
                StartServices();
            else
                engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                                   sdk::analytics::DependencyStatusName(status));
        });
    });
}

void ServicesManager::Update() {
    // The main-thread queue goes first: if it runs StartServices, the flag is set by the next line
    // and the waiting events leave in the same frame.
    ExecuteOnMainThread->Drain();
    if (isFirebaseInitialized) LogEventFirebaseQueue->Drain();
}

void ServicesManager::StartServices() {
    // Guards against a second run, which would add the message and token handlers twice and lose
    // the ids of the first pair.
    if (isFirebaseInitialized) return;
    engine::Log::Debug("Firebase services started");
    // The flag and the collection switch are set within the same drained action, so Update cannot
    // send the waiting events between the two.
    isFirebaseInitialized = true;
    if (sdk::Services* services = sdk::Services::Current()) services->Analytics().SetCollectionEnabled(true);
    SetUpRemoteConfig();
    SetUpMessaging();
}

// The name is captured by value because the caller's string may be gone when the queue is drained.
// The services are looked up at that time too; if there are none, the event is dropped.
void ServicesManager::LogEventFirebase(const std::string& eventName) {
    LogEventFirebaseQueue->Post([eventName] {
        if (sdk::Services* services = sdk::Services::Current()) services->Analytics().LogEvent(eventName);
    });
}

// Attribution events do not wait for isFirebaseInitialized; they go out the next time the
// main-thread queue is drained.
void ServicesManager::LogEventAdjust(const std::string& eventToken) {
    ExecuteOnMainThread->Post([eventToken] {
        if (sdk::Services* services = sdk::Services::Current())
            services->Attribution().TrackEvent({eventToken, {}, ""});
    });
}

// ------------------------------------------------------------ remote configuration

void ServicesManager::SetUpRemoteConfig() {
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    // The keys must match those tested in ApplyRemoteValue. Numbers are given as text because
    // ParseWholeNumber reads them there, while the banner switch is a real bool because it is read
    // as a flag.
    std::vector<std::pair<std::string, sdk::remoteconfig::DefaultValue>> defaults = {
        {"adduration", std::string("15")},      {"ad_inhouse", std::string()},
        {"ad_timeout", std::string("15")},      {"banner_refresh_time", std::string("15")},
        {"use_full_collapsible_banner", false}, {"backup_network", std::string("0")}};
    auto post = Poster();
    // The result is not looked at, so the fetch goes ahead even if setting the defaults failed.
    services->RemoteConfig().SetDefaults(std::move(defaults), [post, this](sdk::TaskResult) {
        post([this] {
            engine::Log::Debug("RemoteConfig configured and ready!");
            FetchDataAsync();
        });
    });
}

void ServicesManager::FetchDataAsync() {
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    engine::Log::Debug("Fetching data...");
    auto post = Poster();
    services->RemoteConfig().Fetch(0, [post, this](sdk::TaskResult result) {
        post([this, result] {
            // This switch only logs. Whether anything is activated depends on lastFetchStatus
            // below, not on the status of this task.
            switch (result.status) {
                case sdk::TaskStatus::Cancelled: engine::Log::Debug("Fetch canceled."); break;
                case sdk::TaskStatus::Failed: engine::Log::Debug("Fetch encountered an error."); break;
                case sdk::TaskStatus::Completed: engine::Log::Debug("Fetch completed successfully!"); break;
            }
            sdk::Services* s = sdk::Services::Current();
            if (!s) return;
            const sdk::remoteconfig::ConfigInfo info = s->RemoteConfig().Info();
            using sdk::remoteconfig::FailureReason;
            using sdk::remoteconfig::FetchStatus;
            switch (info.lastFetchStatus) {
                // Success is the one status that leads on to activation; the others end here and
                // leave the ad layer's settings as they are.
                case FetchStatus::Success: ExecuteOnMainThread->Post([this] { ActivateFetched(); }); break;
                case FetchStatus::Failure:
                    if (info.lastFetchFailureReason == FailureReason::Throttled)
                        engine::Log::Debug("Fetch throttled until " + RoundTripTime::Format(info.throttledEndTime));
                    else if (info.lastFetchFailureReason == FailureReason::Error)
                        engine::Log::Debug("Fetch failed for unknown reason");
                    break;
                case FetchStatus::Pending: engine::Log::Debug("Latest Fetch call still pending."); break;
                default: engine::Log::Debug("Default"); break;
            }
        });
    });
}

void ServicesManager::ActivateFetched() {
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    auto post = Poster();
    // Neither result of the activation is examined: ApplyRemoteValues runs however it ended and
    // reads whatever values the configuration then holds.
    services->RemoteConfig().Activate([post, this](sdk::TaskResult, bool) { post([this] { ApplyRemoteValues(); }); });
}

void ServicesManager::ApplyRemoteValues() {
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    sdk::remoteconfig::RemoteConfig& config = services->RemoteConfig();
    engine::Log::Debug("Remote data loaded and ready (last fetch time " +
                       RoundTripTime::Format(config.Info().fetchTime) + ").");
    // Each value is read both as text and as a flag, and ApplyRemoteValue uses the form that suits
    // the key.
    for (const std::string& key : config.Keys()) ApplyRemoteValue(key, config.GetString(key), config.GetBool(key));
}

void ServicesManager::ApplyRemoteValue(const std::string& key, const std::string& value, bool asBool) {
    engine::Log::Debug("key: " + key + " - " + value);
    AdsManager* ads = AdsManager::Instance();
    // A text that does not parse leaves the earlier setting in place: " 20 " gives 20, but "20s"
    // or "1.5" logs the warning and changes nothing.
    auto whole = [&]() -> std::optional<int> {
        auto n = remote::ParseWholeNumber(value);
        if (!n) engine::Log::Warning("Remote value of " + key + " is not a whole number: '" + value + "'; skipped");
        return n;
    };
    if (key == "adduration") {
        // The text is parsed before ads is tested, so a malformed value is reported even when
        // there is no ads manager. The other numeric keys work the same way.
        if (auto n = whole(); n && ads) ads->AdDuration(static_cast<float>(*n));
    } else if (key == "ad_inhouse") {
        // An empty text is skipped, so InitCrossAds is not asked to work from nothing.
        if (!value.empty())
            if (CrossAdsManager* crossAds = CrossAdsManager::Instance()) crossAds->InitCrossAds(value);
    } else if (key == "ad_timeout") {
        if (auto n = whole(); n && ads) ads->SetAdTimeOut(static_cast<float>(*n));
    } else if (key == "banner_refresh_time") {
        if (auto n = whole(); n && ads)
            if (AdmobMediation* admob = ads->admob.get()) admob->bannerRefreshTime = *n;
    } else if (key == "use_full_collapsible_banner") {
        if (ads) ads->IsUseFullCollapsibleBanner(asBool);
    } else if (key == "backup_network") {
        if (auto n = whole(); n && ads) ads->SetBackupNetwork(*n);
    }
}

// ------------------------------------------------------------ messaging

void ServicesManager::SetUpMessaging() {
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    sdk::messaging::Messaging& messaging = services->Messaging();
    std::weak_ptr<engine::MainThreadQueue> alive = ExecuteOnMainThread;
    // Both handlers are added before the subscription and the permission request, so that messages
    // or tokens arriving because of those find a receiver. They call the manager directly instead
    // of posting, hence the test of `alive` before `this` is used. The returned ids are kept for
    // OnDestroy.
    messageHandler_ = messaging.AddMessageHandler([alive, this](const sdk::messaging::Message& m) {
        if (!alive.expired()) OnMessageReceived(m);
    });
    tokenHandler_ = messaging.AddTokenHandler([alive, this](const std::string& token) {
        if (!alive.expired()) OnTokenReceived(token);
    });
    auto post = Poster();
    // The completion captures no `this`, since LogTaskCompletion is static and needs nothing but
    // the result and a label.
    messaging.Subscribe(topic, [post](sdk::TaskResult r) { post([r] { LogTaskCompletion(r, "SubscribeAsync"); }); });
    engine::Log::Debug("Firebase Messaging Initialized");
    messaging.SetTokenRegistrationOnInitEnabled(false);
    messaging.RequestPermission(
        [post](sdk::TaskResult r) { post([r] { LogTaskCompletion(r, "RequestPermissionAsync"); }); });
}

bool ServicesManager::LogTaskCompletion(const sdk::TaskResult& task, const std::string& operation) {
    switch (task.status) {
        case sdk::TaskStatus::Cancelled: engine::Log::Debug(operation + " canceled."); return false;
        case sdk::TaskStatus::Failed:
            engine::Log::Debug(operation + " encounted an error.");
            // The conditional covers the whole sum: code "X" with message "no network" prints
            // "Error.X: no network", and an empty code prints the message alone.
            for (const sdk::TaskError& e : task.errors)
                engine::Log::Debug(e.code.empty() ? e.message : "Error." + e.code + ": " + e.message);
            return false;
        case sdk::TaskStatus::Completed: engine::Log::Debug(operation + " completed"); return true;
    }
    // Reached only by a status outside the three cases, which counts as not completed.
    return false;
}

// Logs the message and changes no state. The notification and its channel id are optional and are
// tested before they are dereferenced.
void ServicesManager::OnMessageReceived(const sdk::messaging::Message& e) {
    engine::Log::Debug("Received a new message");
    if (e.notification) {
        engine::Log::Debug("title: " + e.notification->title);
        engine::Log::Debug("body: " + e.notification->body);
        if (e.notification->androidChannelId)
            engine::Log::Debug("android channel_id: " + *e.notification->androidChannelId);
    }
    if (!e.from.empty()) engine::Log::Debug("from: " + e.from);
    if (!e.link.empty()) engine::Log::Debug("link: " + e.link);
    if (!e.data.empty()) {
        engine::Log::Debug("data:");
        for (const auto& [k, v] : e.data) engine::Log::Debug(" " + k + ": " + v);
    }
}

void ServicesManager::OnTokenReceived(const std::string& token) {
    engine::Log::Debug("Received Registration Token: " + token);
    // The handler calls this method directly, so the hand-over to attribution is posted to run on
    // the main thread, with its own copy of the token.
    ExecuteOnMainThread->Post([token] {
        if (sdk::Services* services = sdk::Services::Current()) services->Attribution().SetPushToken(token);
    });
}

// ------------------------------------------------------------ level completion

void ServicesManager::TrackLevelCompletion(int levelNumber) {
    ExecuteOnMainThread->Post([levelNumber] {
        // The time is read when the queue is drained, not when the level ended, so the two may
        // differ by the wait until the next Update.
        const engine::DateTime now = engine::DeviceClock::Now();
        engine::KeyValueStore* store = SectionSettings::Store();
        std::int64_t day = 0;
        const std::string stored = store ? store->GetString(SettingsKey::FirstPlayDate) : std::string();
        if (stored.empty()) {
            // Written only while nothing is stored, so later completions do not move the first
            // day. This first completion itself is reported as day 0.
            if (store) store->SetString(SettingsKey::FirstPlayDate, remote::FormatDate(now));
        } else if (auto first = remote::ParseDate(stored)) {
            // With a Monday stored and a level completed on Thursday morning of the same week, day
            // is 3.
            day = remote::DaysSince(*first, now);
        } else {
            // Kept as it is: a later fix of the stored value still counts from the first day.
            engine::Log::Error("Stored first_play_date '" + stored + "' is not a date; day of play taken as 0");
        }
        const std::string n = std::to_string(levelNumber);
        // Level 12 on day 3 sends "completed_level_12" with "day_of_play_level_12" set to "D3".
        if (sdk::Services* services = sdk::Services::Current())
            services->Analytics().LogEvent("completed_level_" + n,
                                           {{"day_of_play_level_" + n, "D" + std::to_string(day)}});
        engine::Log::Debug("Logged: Level " + n + " completed on day " + std::to_string(day));
    });
}

void ServicesManager::OnDestroy() {
    if (sdk::Services* services = sdk::Services::Current()) {
        // An id of 0 means that no handler was added, as when SetUpMessaging never ran, so there
        // is nothing to remove.
        if (messageHandler_) services->Messaging().RemoveMessageHandler(messageHandler_);
        if (tokenHandler_) services->Messaging().RemoveTokenHandler(tokenHandler_);
    }
    // Resetting the ids keeps a repeated call from removing the same handlers twice.
    messageHandler_ = tokenHandler_ = 0;
    Singleton<ServicesManager>::OnDestroy();
}

}  // namespace KORVANE
