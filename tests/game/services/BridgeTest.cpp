// The facade the screens reach ads, analytics and pages through.
#include <gmock/gmock.h>

#include "engine/net/Application.h"
#include "game/level/GameController.h"
#include "game/services/Bridge.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

using testsupport::ServicesTest;

// Adds a Bridge to the started services for the tests that need one. It is made on request and not
// in SetUp, so each test decides when the services start.
class BridgeTest : public ServicesTest {
protected:
    void StartWithBridge() {
        Start();
        bridge = scene().CreateObject("Bridge")->AddComponent<Bridge>();
        // Waits for Firebase, so the events a test sends meet a running analytics service. A
        // failure here ends only this helper and not the test that called it.
        ASSERT_TRUE(Until([&] { return manager->IsFirebaseInitialized(); }));
    }
    Bridge* bridge = nullptr;
};

// The number is padded and never cut: 7 becomes 07, 10 stays 10 and 123 keeps all three digits.
// The log text and the event name both carry it.
TEST_F(BridgeTest, LevelEventsCarryTheLevelNumberWithAtLeastTwoDigits) {
    StartWithBridge();
    // One call on the bridge with the log line and the event name it must produce.
    struct Case {
        std::function<void()> send;
        const char* log;
        const char* event;
    } cases[] = {
        {[&] { bridge->SendEventLoadLevel(7); }, "Load Level 07", "LevelLoaded_07"},
        {[&] { bridge->SendEventLoadLevel(10); }, "Load Level 10", "LevelLoaded_10"},
        {[&] { bridge->SendEventLoadLevel(50); }, "Load Level 50", "LevelLoaded_50"},
        {[&] { bridge->SendEventLoadLevel(123); }, "Load Level 123", "LevelLoaded_123"},
        {[&] { bridge->SendEventShowHint(3); }, "Hint Level 03", "Hint_03"},
        {[&] { bridge->SendEventUnlockLevelByAd(1); }, "Unlock Level Ad 01", "UnlockLevelAd_01"},
        {[&] { bridge->SendEventReviveLevel(false, 5); }, "Revive Level 05", "ReviveLevel_05"},
        {[&] { bridge->SendEventReviveLevel(true, 12); }, "Revive Special Level 12", "ReviveSpecialLevel_12"},
        {[&] { bridge->SendEventSpecialLevel(9); }, "Special Level 09", "SpecialLevel_09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        c.send();
        EXPECT_TRUE(Logged(c.log));
        // The log line is checked right after the call, the event only after a frame has passed.
        Frame();
        // Stops the test on an empty list, because calling back() on one is undefined.
        ASSERT_FALSE(controls->Events().empty());
        EXPECT_EQ(controls->Events().back().name, c.event);
        EXPECT_TRUE(controls->Events().back().params.empty());
    }
}

TEST_F(BridgeTest, LoadingALevelAndUsingAHintReportThroughTheBridge) {
    StartWithBridge();
    auto* gc = scene().CreateObject("GameController")->AddComponent<GameController>();
    gc->LoadLevel(3, false);
    // No level number is passed here; the hint is reported for the level just loaded, which gives
    // Hint_03.
    gc->UseHint();
    Frame();
    // The whole list is compared, so an extra event or another order fails too.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"LevelLoaded_03", "Hint_03"}));
}

TEST_F(BridgeTest, ARewardedVideoWithNothingReadyNeverRunsTheCallback) {
    StartWithBridge();
    int runs = 0;
    EXPECT_FALSE(bridge->IsRewardedAdReady());
    bridge->ShowRewardedAd(Callback<>([&] { ++runs; }));
    EXPECT_TRUE(Logged("Show Rewarded Ad"));
    // Gives a late callback time to run, so the zero below does not just mean that it was checked
    // too early.
    Seconds(1);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Logged("Rewarded Ad is not ready"));
}

TEST_F(BridgeTest, TheAdDurationComesFromTheAdManager) {
    StartWithBridge();
    ads->AdDuration(12);
    EXPECT_EQ(bridge->GetAdDuration(), 12);
}

TEST_F(BridgeTest, ThePagesOpenTheBuildsAddresses) {
    StartWithBridge();
    std::vector<std::string> opened;
    // Takes the place of the system's opener, so no browser starts, and keeps the last argument,
    // which is the address. Returning true reports the page as opened.
    engine::Application::SetOpener([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    bridge->OpenRate();
    bridge->TermsOfService();
    bridge->PrivacyPolicy();
    // The opener refers to the local list above, so it has to be removed before this test returns.
    engine::Application::SetOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{engine::Application::StoreListingUrl(),
                                                engine::Application::TermsOfServiceUrl(),
                                                engine::Application::PrivacyPolicyUrl()}));
    EXPECT_THAT(opened[0], testing::EndsWith("id=" + engine::Application::PackageIdentifier()));
}

TEST_F(BridgeTest, ShowingHouseAdsScalesTheContainer) {
    StartWithBridge();
    engine::SceneObject* box = scene().CreateObject("Box");
    // The scale is applied evenly, so x and z both become 0.8.
    bridge->ShowCrossAds(&box->transform(), 0.8f, 0.5f);
    EXPECT_EQ(box->transform().localScale().x, 0.8f);
    EXPECT_EQ(box->transform().localScale().z, 0.8f);
    bridge->HideCrossAds(&box->transform());
    // A missing container is accepted without an error in the log.
    bridge->ShowCrossAds(nullptr, 1, 0);
    EXPECT_EQ(Errors(), 0u);
}

// Uses the base fixture directly, so that no Bridge exists at first and Instance() has to make
// one.
TEST_F(ServicesTest, TheBridgeIsMadeWhenMissingAndASecondOneRemovesItself) {
    Bridge* made = Bridge::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Bridge");
    EXPECT_EQ(Bridge::Instance(), made);
    engine::SceneObject* second = scene().CreateObject("Second");
    second->AddComponent<Bridge>();
    // The duplicate marks itself for removal while it is being added, but it stays in the scene
    // until the next frame.
    EXPECT_TRUE(scene().IsPendingDestroy(second));
    Frame();
    EXPECT_EQ(Bridge::Instance(), made) << "the duplicate going away does not end the bridge";

    // Destroying the real one is final for this run: Instance() then logs an error and returns
    // null instead of making another, so callers late in the shutdown must expect null.
    scene().Destroy(&made->gameObject());
    Frame();
    EXPECT_EQ(Bridge::Instance(), nullptr);
    EXPECT_TRUE(
        Logged("[Singleton] Instance 'Bridge' already destroyed on application quit. Won't create again - "
               "returning null."));
    // The message has to be the newest entry and logged as an error, not just be somewhere in the
    // log.
    EXPECT_EQ(engine::Log::All().back().level, engine::LogLevel::Error);
}

}  // namespace
