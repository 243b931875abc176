/*
 * Plays a push service from its settings: the constructor queues the configured messages on the
 * scheduler, and the first token handler attached while registration is on queues the token. When
 * a delay ends, the handler map is copied under mutex_ and the handlers run on thread_ with the
 * lock released. Subscriptions and the permission request also wait on the scheduler and answer
 * through thread_. One mutex guards the handler maps, the id counter, the token flags and the
 * topics.
 */
#include "sdk/messaging/SimulatedMessaging.h"

#include "engine/net/Reachability.h"

namespace sdk::messaging {

SimulatedMessaging::SimulatedMessaging(MessagingSettings settings, engine::Engine& engine)
    : settings_(std::move(settings)), scheduler_(engine), thread_("messaging") {
    for (const auto& m : settings_.messages) {
        Message msg;
        if (m.hasNotification)
            msg.notification = Notification{
                m.title, m.body, m.channelId.empty() ? std::nullopt : std::optional<std::string>(m.channelId)};
        msg.from = m.from;
        msg.link = m.link;
        msg.data = m.data;
        // The message is captured by value because msg ends with this pass of the loop, before the
        // scheduled task runs.
        scheduler_.After(m.at, [this, msg] { Deliver(msg); });
    }
}

int SimulatedMessaging::AddMessageHandler(std::function<void(const Message&)> handler) {
    std::lock_guard lock(mutex_);
    messageHandlers_[nextId_] = std::move(handler);
    // One counter serves both handler maps, so an id is unique across message and token handlers;
    // the first is 1.
    return nextId_++;
}

void SimulatedMessaging::RemoveMessageHandler(int id) {
    std::lock_guard lock(mutex_);
    messageHandlers_.erase(id);
}

int SimulatedMessaging::AddTokenHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    tokenHandlers_[nextId_] = std::move(handler);
    // The first listener starts the service; it registers for a token if so set at that moment.
    if (!tokenScheduled_ && registrationOnInit_) {
        // Set once and never cleared: the token goes out a single time, to the handlers attached
        // when tokenDelay ends. One attached later gets an id but no token.
        tokenScheduled_ = true;
        scheduler_.After(settings_.tokenDelay, [this] {
            std::map<int, std::function<void(const std::string&)>> handlers;
            {
                std::lock_guard inner(mutex_);
                handlers = tokenHandlers_;
            }
            thread_.Run([&] {
                for (auto& [id, h] : handlers)
                    if (h) h(settings_.token);
            });
        });
    }
    return nextId_++;
}

void SimulatedMessaging::RemoveTokenHandler(int id) {
    std::lock_guard lock(mutex_);
    tokenHandlers_.erase(id);
}

void SimulatedMessaging::Deliver(const Message& message) {
    std::map<int, std::function<void(const Message&)>> handlers;
    {
        std::lock_guard lock(mutex_);
        // A handler may add or remove handlers, which locks mutex_ again; calling from a copy
        // avoids a deadlock. A handler removed after the copy is still called this time.
        handlers = messageHandlers_;
    }
    thread_.Run([&] {
        for (auto& [id, h] : handlers)
            if (h) h(message);
    });
}

void SimulatedMessaging::Subscribe(const std::string& topic, std::function<void(TaskResult)> done) {
    scheduler_.After(settings_.subscribeDelay, [this, topic, done = std::move(done)] {
        TaskResult result;
        // The configured error is tested first, so it is reported even offline or for an empty
        // topic.
        if (!settings_.subscribeError.empty()) {
            result = TaskResult::Fail(settings_.subscribeError, "simulated subscription failure");
        } else if (!engine::Reachability::IsReachable()) {
            result = TaskResult::Fail("Unavailable", "No network connection");
        } else if (topic.empty()) {
            result = TaskResult::Fail("InvalidArgument", "the topic is empty");
        } else {
            std::lock_guard lock(mutex_);
            topics_.insert(topic);
        }
        if (done) thread_.Run([&] { done(result); });
    });
}

void SimulatedMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    registrationOnInit_ = enabled;
}

bool SimulatedMessaging::TokenRegistrationOnInitEnabled() const {
    std::lock_guard lock(mutex_);
    return registrationOnInit_;
}

void SimulatedMessaging::RequestPermission(std::function<void(TaskResult)> done) {
    scheduler_.After(0.1, [this, done = std::move(done)] {
        TaskResult result;
        // Other permission values leave the default result, Completed.
        if (settings_.permission == "denied")
            result = TaskResult::Fail("PermissionDenied", "the user declined notifications");
        else if (settings_.permission == "cancelled")
            result = TaskResult::Cancel();
        if (done) thread_.Run([&] { done(result); });
    });
}

std::set<std::string> SimulatedMessaging::Topics() const {
    std::lock_guard lock(mutex_);
    return topics_;
}

}  // namespace sdk::messaging
