#pragma once
// A push-messaging service: events for received messages and registration
// tokens, topic subscription, token registration at start-up, and the
// notification permission request. Events and completions may come on any thread.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/Tasks.h"

namespace sdk::messaging {

struct Notification {
    std::string title, body;
    std::optional<std::string> androidChannelId;  // present when Android parameters came with it
};

struct Message {
    std::optional<Notification> notification;
    std::string from;
    std::string link;
    std::vector<std::pair<std::string, std::string>> data;
};

class Messaging {
public:
    virtual ~Messaging() = default;
    virtual int AddMessageHandler(std::function<void(const Message&)> handler) = 0;
    virtual void RemoveMessageHandler(int id) = 0;
    virtual int AddTokenHandler(std::function<void(const std::string& token)> handler) = 0;
    virtual void RemoveTokenHandler(int id) = 0;
    virtual void Subscribe(const std::string& topic, std::function<void(TaskResult)> done) = 0;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    virtual bool TokenRegistrationOnInitEnabled() const = 0;
    virtual void RequestPermission(std::function<void(TaskResult)> done) = 0;
};

}  // namespace sdk::messaging
