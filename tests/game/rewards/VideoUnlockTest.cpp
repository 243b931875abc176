// Winning a shop item by rewarded video over the simulated ad networks: only a
// video watched to the end owns and wears it.
#include <gtest/gtest.h>

#include "game/foundation/EventDispacher.h"
#include "game/foundation/SectionSettings.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/services/Bridge.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

// Runs the ads on the simulation with a Bridge in the scene. The listeners of EventDispacher are
// static and would outlive a test, so they are cleared before the Bridge is made and again after
// the base teardown, when the scene's objects no longer need them.
class VideoUnlockTest : public testsupport::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        EventDispacher<>::Clear();
        BuildOnSimulation();
        scene().CreateObject("Bridge")->AddComponent<Bridge>();
    }
    void TearDown() override {
        AdsTest::TearDown();
        EventDispacher<>::Clear();
    }
};

TEST_F(VideoUnlockTest, AVideoItemIsWonOnlyWhenTheVideoIsWatchedToTheEnd) {
    ShopWardrobe& shop = ShopWardrobe::Current();
    VehicleWardrobe& rooms = VehicleWardrobe::Current();
    const ShopData* hat = shop.Catalogue().FindHat(HatType::Hat1);
    const ShopData* vehicle = rooms.Catalogue().FindVehicle(VehicleType::Vehicle2);
    ASSERT_NE(hat, nullptr);
    ASSERT_NE(vehicle, nullptr);
    // Both items must start locked and be winnable by video, or the cases below would prove
    // nothing.
    ASSERT_EQ(shop.ClickOf(*hat), ShopClick::WatchVideo);
    ASSERT_EQ(rooms.ClickOf(*vehicle), ShopClick::WatchVideo);
    // Reward has to stay last: all cases share one wardrobe, and once the hat is owned the checks
    // for a lost video could no longer hold.
    struct Case {
        sdk::AdOutcome outcome;
        bool wins;
    } cases[] = {{sdk::AdOutcome::Skip, false},
                 {sdk::AdOutcome::Fail, false},
                 {sdk::AdOutcome::NoFill, false},
                 {sdk::AdOutcome::Reward, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(sdk::AdOutcomeName(c.outcome));
        // Each round uses up the loaded video, so the next one waits until another is ready.
        ASSERT_TRUE(Until([&] { return manager->IsRewardedAdReady(); }, 30));
        // Queued before the video is shown, so that this showing ends the way the case wants.
        controls->QueueAdOutcome(c.outcome);
        // A counter rather than a flag, so a callback that ran twice would be noticed.
        int rewarded = 0;
        shop.UnlockByVideo(*hat, Callback<>([&] { ++rewarded; }));
        Seconds(8);  // a 5-second video and its reload
        EXPECT_EQ(rewarded, c.wins ? 1 : 0);
        EXPECT_EQ(shop.Owns(*hat), c.wins);
        EXPECT_EQ(SectionSettings::CurrentHatActive(), c.wins ? HatType::Hat1 : HatType::Normal);
        EXPECT_EQ(shop.LookOf(*hat).state, c.wins ? ShopCellState::Equipped : ShopCellState::Locked);
    }
    // A vehicle the same way.
    ASSERT_TRUE(Until([&] { return manager->IsRewardedAdReady(); }, 30));
    controls->QueueAdOutcome(sdk::AdOutcome::Reward);
    // No callback is passed here; the win is read from the stored settings instead.
    rooms.UnlockByVideo(*vehicle);
    Seconds(8);
    EXPECT_EQ(SectionSettings::CurrentVehicleActive(), VehicleType::Vehicle2);
    EXPECT_EQ(SectionSettings::GetListVehicleActives(), (std::vector<VehicleType>{VehicleType::Normal, VehicleType::Vehicle2}));
}

}  // namespace
