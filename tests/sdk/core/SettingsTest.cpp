// The services' settings file: what it sets, what a bad value does, where it is found.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "sdk/core/Settings.h"
#include "tests/support/Process.h"

namespace {
namespace fs = std::filesystem;

// Checks sdk::Settings through its two ways in: Parse, given JSON text and the folder that
// relative paths start from, and Load, which picks a file on disk. The cases compare the resulting
// struct with literals or with Defaults(), and count log entries, where a bad value is a warning
// and unusable JSON or a missing named file is an error. The log outlives a single case, so SetUp
// clears it before anything is counted. Each case works in its own temporary folder, which
// TearDown removes.
class SdkSettings : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::Clear();
        dir = testsupport::MakeTempDir("tapstory-settings");
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::size_t Warnings() { return engine::Log::CountAt(engine::LogLevel::Warning); }
    fs::path dir;
};

TEST_F(SdkSettings, AFullFileSetsEveryService) {
    auto s = sdk::Settings::Parse(R"({
        // comments are allowed
        "ads": {
          "mediation1": { "startDelay": 0.2, "startFails": true, "loadDelay": 3, "fill": 0.5, "revenue": 0.07,
                          "videoSeconds": 12, "showOutcome": "skip", "networkName": "Net", "supported": false },
          "videoAds": { "fill": false }
        },
        "analytics": { "checkDelay": 2, "dependencies": "missing" },
        "remoteConfig": { "file": "remote.json", "url": "http://127.0.0.1:9/r", "fetchDelay": 1,
                          "fetchTimeout": 600, "failure": "throttled", "throttleSeconds": 60 },
        "messaging": { "token": "t", "tokenDelay": 2, "subscribeError": "Internal", "permission": "denied",
                       "messages": [ { "at": 4, "title": "Hi", "data": { "a": "b" } } ] },
        "social": { "startDelay": 3, "startFails": true }
    })",
                                  "sdk.json", dir);
    // Unknown keys warn as well as bad values, so zero shows that every key above is recognised,
    // even those no check below reads back.
    EXPECT_EQ(Warnings(), 0u);
    const auto& m1 = s.ads[0];
    EXPECT_DOUBLE_EQ(m1.startDelay, 0.2);
    EXPECT_TRUE(m1.startFails);
    EXPECT_DOUBLE_EQ(m1.loadDelay, 3);
    EXPECT_DOUBLE_EQ(m1.fill, 0.5);
    EXPECT_DOUBLE_EQ(m1.revenue, 0.07);
    EXPECT_DOUBLE_EQ(m1.videoSeconds, 12);
    EXPECT_EQ(m1.showOutcome, sdk::AdOutcome::Skip);
    EXPECT_EQ(m1.networkName, "Net");
    EXPECT_FALSE(m1.supported);
    // Slot 3 is videoAds, whose fill was given as false: a boolean is accepted here and reads as
    // the number 0.
    EXPECT_DOUBLE_EQ(s.ads[3].fill, 0);
    EXPECT_DOUBLE_EQ(s.ads[1].revenue, sdk::Settings::Defaults().ads[1].revenue)
        << "unset networks keep their defaults";
    EXPECT_EQ(s.analytics.dependencies, "missing");
    EXPECT_EQ(s.remoteConfig.file, dir / "remote.json") << "relative to the settings file";
    EXPECT_EQ(s.remoteConfig.failure, "throttled");
    EXPECT_DOUBLE_EQ(s.remoteConfig.fetchTimeout, 600);
    EXPECT_EQ(s.messaging.permission, "denied");
    ASSERT_EQ(s.messaging.messages.size(), 1u);
    EXPECT_EQ(s.messaging.messages[0].data[0].second, "b");
    EXPECT_TRUE(s.social.startFails);
}

TEST_F(SdkSettings, BadValuesKeepTheirDefaultsWithAWarningEach) {
    const auto d = sdk::Settings::Defaults();
    auto s = sdk::Settings::Parse(R"({
        "ads": { "mediation1": { "startDelay": -1, "fill": 2, "showOutcome": "maybe", "revenue": "lots", "colour": 1 },
                 "nosuch": {} },
        "remoteConfig": { "failure": "sometimes", "fetchTimeout": 0 },
        "messaging": { "permission": "perhaps", "messages": 3 },
        "extra": true
    })",
                                  "sdk.json", dir);
    // One warning per problem: five in mediation1 (startDelay, fill, showOutcome, revenue,
    // colour), one for nosuch, two in remoteConfig, two in messaging and one for extra, so 5 + 1 +
    // 2 + 2 + 1 = 11. Adding a bad value or an unknown key above changes this sum.
    EXPECT_EQ(Warnings(), 11u);
    EXPECT_DOUBLE_EQ(s.ads[0].startDelay, d.ads[0].startDelay);
    EXPECT_DOUBLE_EQ(s.ads[0].fill, 1);
    EXPECT_EQ(s.ads[0].showOutcome, sdk::AdOutcome::Reward);
    EXPECT_DOUBLE_EQ(s.ads[0].revenue, d.ads[0].revenue);
    EXPECT_TRUE(s.remoteConfig.failure.empty());
    EXPECT_DOUBLE_EQ(s.remoteConfig.fetchTimeout, d.remoteConfig.fetchTimeout) << "no timeout at all is refused";
    EXPECT_EQ(s.messaging.permission, "granted");
}

TEST_F(SdkSettings, AFileThatIsNotJsonGivesTheDefaultsAndAnError) {
    auto s = sdk::Settings::Parse("{ nope", "sdk.json", dir);
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), 1u);
    EXPECT_DOUBLE_EQ(s.ads[0].revenue, sdk::Settings::Defaults().ads[0].revenue);
}

TEST_F(SdkSettings, TheNamedFileElseTheDataFoldersElseTheDefaults) {
    // Nothing is named and the folder is still empty, so this is the built-in revenue. The literal
    // has to change together with the default.
    EXPECT_DOUBLE_EQ(sdk::Settings::Load(std::nullopt, dir).ads[0].revenue, 0.02);
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Load opens it.
    std::ofstream(dir / "sdk.json") << R"({"ads":{"mediation1":{"revenue":0.3}}})";
    EXPECT_DOUBLE_EQ(sdk::Settings::Load(std::nullopt, dir).ads[0].revenue, 0.3);
    std::ofstream(dir / "other.json") << R"({"ads":{"mediation1":{"revenue":0.4}}})";
    EXPECT_DOUBLE_EQ(sdk::Settings::Load(dir / "other.json", dir).ads[0].revenue, 0.4);
    // The first Load found no sdk.json and still logged no error: only a file the caller names has
    // to exist.
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), 0u);
    EXPECT_DOUBLE_EQ(sdk::Settings::Load(dir / "absent.json", dir).ads[0].revenue, 0.02);
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), 1u) << "a named file that is missing is an error";
}

}  // namespace
