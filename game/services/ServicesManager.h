#pragma once
// Starts the outside services the game reports to and is tuned by, holds every
// analytics event until the analytics service has started, applies the remote
// configuration to the ad layer, sets up push messaging and sends the
// per-level completion event with the player's day of play.
#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/TypeInfo.h"
#include "game/foundation/Singleton.h"
#include "sdk/core/Tasks.h"
#include "sdk/messaging/Messaging.h"

namespace sdk {
class Services;
}

namespace KORVANE {

class ServicesManager : public Singleton<ServicesManager> {
public:
    static void Describe(engine::TypeInfo<ServicesManager>& t);

    std::shared_ptr<engine::MainThreadQueue> ExecuteOnMainThread = std::make_shared<engine::MainThreadQueue>();
    std::shared_ptr<engine::MainThreadQueue> LogEventFirebaseQueue = std::make_shared<engine::MainThreadQueue>();
    // The push topic; the app's package identifier when the scene leaves it empty.
    std::string topic;

    void LogEventFirebase(const std::string& eventName);
    void LogEventAdjust(const std::string& eventToken);
    void TrackLevelCompletion(int levelNumber);
    bool IsFirebaseInitialized() const { return isFirebaseInitialized; }
    virtual void OnMessageReceived(const sdk::messaging::Message& e);
    virtual void OnTokenReceived(const std::string& token);
    void FetchDataAsync();
    // One activated remote value (its text, and the service's reading of it as a flag)
    // logged and applied to the ad layer; unknown keys are only logged.
    static void ApplyRemoteValue(const std::string& key, const std::string& value, bool asBool);
    // Logs how an asynchronous call ended; true when it completed.
    static bool LogTaskCompletion(const sdk::TaskResult& task, const std::string& operation);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartServices();
    void SetUpRemoteConfig();
    void ActivateFetched();
    void ApplyRemoteValues();
    void SetUpMessaging();
    // An SDK completion's work, handed to the main thread; dropped once the manager is gone.
    std::function<void(std::function<void()>)> Poster() const;

    bool isFirebaseInitialized = false;
    int messageHandler_ = 0, tokenHandler_ = 0;
};

}  // namespace KORVANE
