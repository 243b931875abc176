// A lucky spin from the button to the prize, over the simulated ad networks:
// a watched video turns the wheel, each kind of prize is granted, and a video
// that is not watched to the end changes nothing.
#include "game/rewards/spin/LuckySpin.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/EventDispacher.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/services/Bridge.h"
#include "game/services/ServicesManager.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/ui/UIController.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using Type = RewardSpin::RewardType;

// Runs a lucky spin end to end: the button asks for a rewarded video, a watched one turns the
// wheel, the wheel reports the prize it landed on, and collecting it grants the prize and closes
// the result. The tests choose the video's end by queueing an outcome and choose the prize by
// setting the chances of the pieces. Starts and results are recorded through the spin's callbacks,
// and the saved coins, skips and hints show what was granted. The services must be ready before
// the controllers and the wheel are built.
class LuckySpinTest : public testsupport::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The listeners are shared by the whole process, so they are cleared before and after each
        // test to keep one test from hearing another's events.
        EventDispacher<>::Clear();
        BuildOnSimulation();
        engine::TweenSystem::Install(*engine_);
        services_ = scene().CreateObject("ServicesManager")->AddComponent<KORVANE::ServicesManager>();
        scene().CreateObject("Bridge")->AddComponent<Bridge>();
        ASSERT_TRUE(Until([&] { return services_->IsFirebaseInitialized(); }));
        scene().CreateObject("GameController")->AddComponent<GameController>();
        scene().CreateObject("UIController")->AddComponent<UIController>();
        engine::SceneObject* w = scene().CreateObject("Wheel");
        wheel = w->AddComponent<engine::ui::PrizeWheel>();
        // A short turn keeps the waits in the tests short.
        wheel->duration = 1;
        // The order fixes the piece numbers the tests use: 0 coins, 1 a skip, 2 hints, 3 the item.
        for (auto [type, amount] : {std::pair{Type::Coin, 100}, {Type::SkipLv, 1}, {Type::Hint, 2}, {Type::Skin, 1}}) {
            engine::SceneObject* o = scene().CreateObject("Piece" + std::to_string(wheel->pieces.size()), &w->transform());
            o->AddComponent<engine::ui::RectTransform>();
            o->AddComponent<engine::ui::Image>();
            auto* r = o->AddComponent<RewardSpin>();
            r->rewardType = type;
            r->amount = amount;
            r->spriteRewardSkin = "Sprites/UI/Coin";
            r->rewardSkinDefault = "Sprites/UI/Gift";
            engine::ui::PrizeWheelPiece p;
            p.content = o->ref();
            wheel->pieces.push_back(p);
        }
        spin = std::make_unique<LuckySpin>(wheel->ref<engine::ui::PrizeWheel>());
        spin->onSpinStart = [this] { ++starts; };
        spin->onResult = [this](RewardSpin& r) { results.push_back(&r); };
        // One frame lets the pieces start, which is when the item piece chooses what it gives.
        Frame();
    }
    void TearDown() override {
        // The spin works on the wheel, so it goes before the fixture takes the scene down.
        spin.reset();
        AdsTest::TearDown();
        EventDispacher<>::Clear();
    }
    // Only piece `only` can be landed on.
    void OnlyPiece(std::size_t only) {
        for (std::size_t i = 0; i < wheel->pieces.size(); ++i) wheel->pieces[i].chance = i == only ? 100.0f : 0.0f;
    }
    int LuckySpinEvents() const {
        int n = 0;
        // The comparison adds 1 for a matching event and 0 for another.
        for (const auto& e : controls->Events()) n += e.name == "Lucky_Spin";
        return n;
    }
    KORVANE::ServicesManager* services_ = nullptr;
    engine::ui::PrizeWheel* wheel = nullptr;
    std::unique_ptr<LuckySpin> spin;
    int starts = 0;
    std::vector<RewardSpin*> results;
};

TEST_F(LuckySpinTest, AWatchedVideoTurnsTheWheelAndEachPrizeIsGranted) {
    // The expected amounts are running totals, because the settings are not reset between cases:
    // the 100 coins of the first case are still there in the last.
    struct Case {
        std::size_t piece;
        int coins, skips, hints;
        bool itemWon;
    } cases[] = {{0, 100, 0, 0, false}, {1, 100, 1, 0, false}, {2, 100, 1, 2, false}, {3, 100, 1, 2, true}};
    int events = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        OnlyPiece(c.piece);
        results.clear();
        // Each round uses up a video, so the next one must have loaded before the button is
        // pressed.
        ASSERT_TRUE(Until([&] { return manager->IsRewardedAdReady(); }, 30));
        // Queued before the press, so that the video about to be shown takes this outcome.
        controls->QueueAdOutcome(sdk::AdOutcome::Reward);
        RewardSpin* prize = RewardSpin::Of(wheel->pieces[c.piece]);
        // Remembered before the spin, because the piece moves on to another item once this one is
        // granted.
        const ShopData* item = prize->unlockItem();
        spin->OnClickSpin();
        Frame();
        EXPECT_EQ(LuckySpinEvents(), ++events) << "sent when the button is pressed";
        // Leaves time for the whole video and the one-second turn after it.
        ASSERT_TRUE(Until([&] { return !results.empty(); }, 12));
        EXPECT_FALSE(spin->isSpinning());
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], prize);
        EXPECT_EQ(spin->currentRewardSpin(), prize);
        int closed = 0;
        spin->Collect(Callback<>([&] { ++closed; }));
        // Skips and hints call back about one second after the grant, so 1.2 s covers each kind of
        // prize.
        Seconds(1.2f);
        EXPECT_EQ(closed, 1) << "the result closes after its grant";
        EXPECT_EQ(SectionSettings::Coin(), c.coins);
        EXPECT_EQ(SectionSettings::Skip(), c.skips);
        EXPECT_EQ(SectionSettings::Hint(), c.hints);
        if (c.itemWon) {
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(ShopWardrobe::Current().Owns(*item));
            EXPECT_NE(prize->unlockItem(), item) << "the item piece offers another item at once";
        }
    }
    // One start for each of the four cases; a second turn from the same video would show here.
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LuckySpinTest, WithoutAWatchedVideoTheWheelStaysStill) {
    for (sdk::AdOutcome outcome : {sdk::AdOutcome::Skip, sdk::AdOutcome::Fail, sdk::AdOutcome::NoFill}) {
        SCOPED_TRACE(sdk::AdOutcomeName(outcome));
        ASSERT_TRUE(Until([&] { return manager->IsRewardedAdReady(); }, 30));
        controls->QueueAdOutcome(outcome);
        spin->OnClickSpin();
        // Long enough for the video to run its course and for a wrongly started wheel to be
        // noticed.
        Seconds(8);
        EXPECT_FALSE(spin->isSpinning());
        EXPECT_FALSE(wheel->IsSpinning());
    }
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(SectionSettings::Coin(), 0);
    // Three presses, one for each outcome, and one event from each.
    EXPECT_EQ(LuckySpinEvents(), 3) << "the event goes out whatever the video's end";
}

}  // namespace
