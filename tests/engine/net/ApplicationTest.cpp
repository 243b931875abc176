// Only http and https addresses ever reach the system's opener; the build's pages and package identifier.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Application.h"
#include "engine/net/BuildSettings.h"
#include "engine/net/Reachability.h"

namespace {

// Checks which addresses the application hands to the system's opener. The fixture swaps the
// opener for a lambda that records its arguments, so each case compares the verdict of
// IsOpenableUrl with what OpenUrl really did. Separate tests put the built-in page addresses
// through the same check and cover the reachability override.
struct UrlCase {
    const char* url;
    bool openable;
};
// GoogleTest finds this by argument lookup when it prints a parameter; without it a failing case
// would show up as raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class OpenUrl : public testing::TestWithParam<UrlCase> {
protected:
    void SetUp() override {
        engine::Log::Clear();
        // Returns true like a successful start, so the result of OpenUrl depends on the address
        // alone.
        engine::Application::SetOpener([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return true;
        });
    }
    // The recorder captures this fixture, so it must be removed before the fixture dies; null
    // brings back the real spawn.
    void TearDown() override { engine::Application::SetOpener(nullptr); }
    std::vector<std::vector<std::string>> calls;
};

TEST_P(OpenUrl, HandsOnlyHttpAddressesToXdgOpen) {
    const auto& c = GetParam();
    EXPECT_EQ(engine::Application::IsOpenableUrl(c.url), c.openable) << c.url;
    EXPECT_EQ(engine::Application::OpenUrl(c.url), c.openable);
    if (c.openable) {
        // Asserted, not expected, because the next line indexes the first call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
        EXPECT_TRUE(calls.empty()) << c.url << " reached the opener";
        // Exactly one, although the address was checked twice: IsOpenableUrl by itself logs no
        // warning, the refusal in OpenUrl does.
        EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 1u);
    }
}

// The scheme matches in any letter case, but it needs "//" and a host after it, and a space, tab
// or newline anywhere refuses the address. The cases with a leading dash would read as options to
// a command.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrl,
    testing::Values(UrlCase{"https://tapstory.example/privacy", true},
                    UrlCase{"http://127.0.0.1:8080/page?id=3&x=%20", true}, UrlCase{"HTTPS://Example.com/Store", true},
                    UrlCase{"https://play.google.com/store/apps/details?id=com.tapstory.game", true},
                    UrlCase{"", false}, UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                    UrlCase{"ftp://example.com/file", false}, UrlCase{"mailto:someone@example.com", false},
                    UrlCase{"intent://scan/#Intent;scheme=zxing;end", false}, UrlCase{"example.com/no-scheme", false},
                    UrlCase{"--help", false}, UrlCase{"-https://example.com", false}, UrlCase{"https://", false},
                    UrlCase{"https:///path-without-host", false}, UrlCase{"https://exa mple.com/", false},
                    UrlCase{"https://example.com/\nfile:///etc/passwd", false},
                    UrlCase{"https://example.com/\tx", false}, UrlCase{"http:example.com", false}));

TEST(Application, StoreListingIsThePrefixFollowedByThePackageIdentifier) {
    EXPECT_EQ(engine::Application::StoreListingUrl(),
              std::string(engine::build::kStoreListingPrefix) + engine::build::kPackageIdentifier);
    EXPECT_FALSE(engine::Application::PackageIdentifier().empty());
    // Every built-in page must pass the opener's own check.
    for (const auto& url : {engine::Application::StoreListingUrl(), engine::Application::TermsOfServiceUrl(),
                            engine::Application::PrivacyPolicyUrl()})
        EXPECT_TRUE(engine::Application::IsOpenableUrl(url)) << url;
}

TEST(Reachability, TheOverrideWinsOverTheInterfacesUntilCleared) {
    engine::Reachability::SetOverride(false);
    EXPECT_FALSE(engine::Reachability::IsReachable());
    engine::Reachability::SetOverride(true);
    EXPECT_TRUE(engine::Reachability::IsReachable());
    engine::Reachability::SetOverride(std::nullopt);
    // The machine running the test may be online or not, so the expected value is asked for, not
    // fixed.
    EXPECT_EQ(engine::Reachability::IsReachable(), engine::Reachability::InterfacesUp());
}

}  // namespace
