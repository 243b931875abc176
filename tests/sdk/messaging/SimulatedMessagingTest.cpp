// Simulated push messaging: the token, scheduled messages, subscription and permission.
#include <gtest/gtest.h>

#include "tests/sdk/SdkFixture.h"

namespace {
using sdk::TaskStatus;

// Exercises simulated push messaging by stepping frames and collecting what its callbacks deliver.
// Tokens and messages go to handlers added beforehand, while subscribing and asking for permission
// each answer once through a completion, which Wait turns into a plain return value. Callbacks can
// arrive on another thread, so results are gathered in a Calls log or under a mutex.
class Messaging : public testsupport::SdkTest {
protected:
    // Hands `call` a completion and steps frames until it has fired, giving up with an empty
    // result after the default 10 seconds of Until. The completion writes to locals of this
    // function, so `call` has to answer within that time. The lock is taken both where the result
    // is stored and where it is polled.
    std::optional<sdk::TaskResult> Wait(const std::function<void(std::function<void(sdk::TaskResult)>)>& call) {
        std::optional<sdk::TaskResult> result;
        std::mutex m;
        call([&](sdk::TaskResult r) {
            std::lock_guard lock(m);
            result = r;
        });
        Until([&] {
            std::lock_guard lock(m);
            return result.has_value();
        });
        return result;
    }
};

TEST_F(Messaging, TheTokenArrivesOnTheServicesThreadWhenRegistrationAtStartIsOn) {
    sdk::Settings s = sdk::Settings::Defaults();
    s.messaging.token = "tok-1";
    auto& m = Make(s).Messaging();
    testsupport::Calls calls;
    m.AddTokenHandler([&](const std::string& t) { calls.Add(t); });
    EXPECT_TRUE(Until([&] { return calls.Size() == 1; }, 2));
    EXPECT_EQ(calls.Lines()[0], "tok-1");
    EXPECT_FALSE(calls.AnyOnMain());
    // The token has already come; two more seconds give a second one the chance to show up.
    Seconds(2);
    EXPECT_EQ(calls.Size(), 1u) << "one token per run";
}

TEST_F(Messaging, NoTokenWhenRegistrationAtStartIsOffBeforeTheFirstListener) {
    auto& m = Make().Messaging();
    // Has to come before AddTokenHandler, since a token is on its way once someone listens with
    // registration on. The 3 seconds below are longer than the 2 in which the test above expects
    // its token.
    m.SetTokenRegistrationOnInitEnabled(false);
    EXPECT_FALSE(m.TokenRegistrationOnInitEnabled());
    int tokens = 0;
    m.AddTokenHandler([&](const std::string&) { ++tokens; });
    Seconds(3);
    EXPECT_EQ(tokens, 0);
}

TEST_F(Messaging, ScheduledMessagesReachEveryHandlerWithAllTheirParts) {
    sdk::Settings s = sdk::Settings::Defaults();
    sdk::ScheduledMessage msg;
    msg.at = 1;
    msg.title = "Come back";
    msg.body = "Your pet misses you";
    msg.channelId = "default";
    msg.from = "/topics/game";
    msg.link = "https://tapstory.example/";
    msg.data = {{"k", "v"}};
    s.messaging.messages.push_back(msg);
    auto& m = Make(s).Messaging();
    std::vector<sdk::messaging::Message> got;
    std::mutex mu;
    const int id = m.AddMessageHandler([&](const sdk::messaging::Message& x) {
        std::lock_guard lock(mu);
        got.push_back(x);
    });
    const int removed = m.AddMessageHandler([&](const sdk::messaging::Message& x) {
        std::lock_guard lock(mu);
        got.push_back(x);
    });
    // Removed before the message is due at 1 second. Both handlers append to `got`, so exactly one
    // entry shows that the first was called and the removed one was not.
    m.RemoveMessageHandler(removed);
    Seconds(0.9f);
    EXPECT_TRUE(got.empty());
    Seconds(0.2f);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0].notification);
    EXPECT_EQ(got[0].notification->title, "Come back");
    EXPECT_EQ(got[0].notification->body, "Your pet misses you");
    EXPECT_EQ(got[0].notification->androidChannelId, "default");
    EXPECT_EQ(got[0].from, "/topics/game");
    EXPECT_EQ(got[0].link, "https://tapstory.example/");
    EXPECT_EQ(got[0].data, (std::vector<std::pair<std::string, std::string>>{{"k", "v"}}));
    // The handler refers to `got` and `mu`, which end with this function, while the services live
    // on until TearDown.
    m.RemoveMessageHandler(id);
}

TEST_F(Messaging, SubscriptionAndPermissionAnswerAsConfigured) {
    {
        auto& m = Make().Messaging();
        // Three rounds with services of their own: the defaults, a configured subscribe error with
        // permission denied, and no network with permission cancelled.
        auto r = Wait([&](auto done) { m.Subscribe("com.tapstory.game", done); });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, TaskStatus::Completed);
        EXPECT_EQ(m.Topics(), std::set<std::string>{"com.tapstory.game"});
        EXPECT_EQ(Wait([&](auto done) { m.RequestPermission(done); })->status, TaskStatus::Completed);
    }
    {
        sdk::Settings s = sdk::Settings::Defaults();
        s.messaging.subscribeError = "Internal";
        s.messaging.permission = "denied";
        auto& m = Make(s).Messaging();
        auto r = Wait([&](auto done) { m.Subscribe("t", done); });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, TaskStatus::Failed);
        // The configured error text comes back unchanged as the code of the single error, and the
        // topic is not recorded.
        ASSERT_EQ(r->errors.size(), 1u);
        EXPECT_EQ(r->errors[0].code, "Internal");
        EXPECT_TRUE(m.Topics().empty());
        EXPECT_EQ(Wait([&](auto done) { m.RequestPermission(done); })->status, TaskStatus::Failed);
    }
    {
        sdk::Settings s = sdk::Settings::Defaults();
        s.messaging.permission = "cancelled";
        auto& m = Make(s).Messaging();
        // Offline, subscribing fails with no error configured, while the permission request still
        // gives its configured answer: it does not depend on the network.
        engine::Reachability::SetOverride(false);
        EXPECT_EQ(Wait([&](auto done) { m.Subscribe("t", done); })->status, TaskStatus::Failed);
        EXPECT_EQ(Wait([&](auto done) { m.RequestPermission(done); })->status, TaskStatus::Cancelled);
    }
}

}  // namespace
