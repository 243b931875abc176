#pragma once
// Push messaging that issues its token once a token handler is attached (when
// token registration at start-up is on at that moment, as it is by default),
// delivers the messages scheduled in its settings, and answers subscriptions
// and the permission request as its settings say.
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "sdk/core/CallbackThread.h"
#include "sdk/core/Scheduler.h"
#include "sdk/core/Settings.h"
#include "sdk/messaging/Messaging.h"

namespace sdk::messaging {

class SimulatedMessaging : public Messaging {
public:
    SimulatedMessaging(MessagingSettings settings, engine::Engine& engine);

    int AddMessageHandler(std::function<void(const Message&)> handler) override;
    void RemoveMessageHandler(int id) override;
    int AddTokenHandler(std::function<void(const std::string&)> handler) override;
    void RemoveTokenHandler(int id) override;
    void Subscribe(const std::string& topic, std::function<void(TaskResult)> done) override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    bool TokenRegistrationOnInitEnabled() const override;
    void RequestPermission(std::function<void(TaskResult)> done) override;

    // Delivers a message to the handlers now, on the service's thread.
    void Deliver(const Message& message);
    std::set<std::string> Topics() const;

private:
    MessagingSettings settings_;
    Scheduler scheduler_;
    CallbackThread thread_;
    mutable std::mutex mutex_;
    int nextId_ = 1;
    std::map<int, std::function<void(const Message&)>> messageHandlers_;
    std::map<int, std::function<void(const std::string&)>> tokenHandlers_;
    bool registrationOnInit_ = true;
    bool tokenScheduled_ = false;
    std::set<std::string> topics_;
};

}  // namespace sdk::messaging
