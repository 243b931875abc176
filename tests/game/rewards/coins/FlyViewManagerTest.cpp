// Flying coins: how many sprites a grant shows, where they land, and how a
// grant through the UI controller keeps the wallet and the counter in step.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/TextLabel.h"
#include "game/foundation/SectionSettings.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rewards/coins/FlyViewManager.h"
#include "game/rewards/coins/ObjFly.h"
#include "game/ui/UIController.h"
#include "tests/support/GameFixture.h"

namespace {

// Wires a coin counter with its label and a FlyViewManager by hand, with the counter as the target
// of the flights. The tests then start a grant, let frames pass and look at the sprites in the
// scene, the callbacks and the label.
class FlyViewManagerTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::TweenSystem::Install(*engine_);
        engine::SceneObject* counter = scene().CreateObject("Counter");
        counter->transform().setPosition({3, 8, 0});
        label = scene().CreateObject("Text", &counter->transform())->AddComponent<engine::ui::TextLabel>();
        coins = counter->AddComponent<CoinContainer>();
        coins->_coinText = label->ref<engine::ui::TextLabel>();
        coins->_coinIcon = counter->transform().ref();
        fly = scene().CreateObject("Fly")->AddComponent<FlyViewManager>();
        fly->coinFlyObj.path = "Screens/CoinFly";
        fly->SetTargetTran(&counter->transform());
        fly->StoreSth(label);
        fly->FlyObjParent(&fly->transform());
    }
    // Counts the sprites that still exist in the scene, so zero means they have been removed and
    // not merely that they have stopped.
    std::size_t Flying() { return scene().FindObjectsOfType<ObjFly>().size(); }
    // The most sprites seen in flight at once over `seconds`.
    std::size_t PeakFlying(float seconds) {
        std::size_t peak = 0;
        // Looks after every frame of a sixtieth of a second, because sprites come and go and a
        // single look could miss the highest number.
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            Frame(1);
            peak = std::max(peak, Flying());
        }
        return peak;
    }
    engine::ui::TextLabel* label = nullptr;
    CoinContainer* coins = nullptr;
    FlyViewManager* fly = nullptr;
};

}  // namespace

TEST_F(FlyViewManagerTest, AGrantShowsOneSpritePerCoinUpToEight) {
    struct Case {
        double n;
        std::size_t sprites;
    };
    // A fraction still gets its own sprite, so 2.5 shows 3, and from 8 on the number stays at 8:
    // both 9 and 25 show 8.
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{2.5, 3}, Case{8, 8}, Case{9, 8}, Case{25, 8}}) {
        SCOPED_TRACE(c.n);
        int done = 0;
        fly->Collect(c.n, {0, -3, 0}, Callback<>([&done] { ++done; }));
        EXPECT_EQ(PeakFlying(0.4f), c.sprites);
        // Together with the 0.4 s above this gives each grant one second, so the scene is empty
        // before the next row starts counting.
        Seconds(0.6f);
        EXPECT_EQ(Flying(), 0u) << "every sprite lands and is gone";
        EXPECT_EQ(done, 1);
    }
}

TEST_F(FlyViewManagerTest, NothingToFlyRunsNoSpriteAndAZeroFromACornerNoCallback) {
    int done = 0;
    // These two entry points drop a zero grant together with its callback, while Collect below
    // reports it. A caller that waits for the callback has to know which one it uses.
    fly->CollectInCenter(0, Callback<>([&done] { ++done; }));
    fly->CollectFromMousePosition(0, Callback<>([&done] { ++done; }));
    Seconds(0.5f);
    EXPECT_EQ(done, 0);
    fly->Collect(0, {0, 0, 0}, Callback<>([&done] { ++done; }));
    EXPECT_EQ(PeakFlying(0.2f), 0u);
    EXPECT_EQ(done, 1) << "an empty grant reports at once";
}

// Overlapping grants share the sprites in flight: both report after the last lands.
TEST_F(FlyViewManagerTest, OverlappingGrantsBothWaitForTheLastSprite) {
    // The times at which the grants report, taken from the clock t that both loops move on.
    std::vector<float> reported;
    float t = 0;
    fly->Collect(2, {0, -3, 0}, Callback<>([&] { reported.push_back(t); }));
    // The first grant is still in the air when the second starts at about 0.3 s.
    for (; t < 0.3f; t += 1.0f / 60) Frame(1);
    fly->Collect(8, {0, -3, 0}, Callback<>([&] { reported.push_back(t); }));
    for (; t < 2; t += 1.0f / 60) Frame(1);
    ASSERT_EQ(reported.size(), 2u);
    // Within 0.05 s, about three frames, so both reports belong to the same landing.
    EXPECT_NEAR(reported[0], reported[1], 0.05f);
    // That is more than half a second after the second grant began, so the first one did wait for
    // the later sprites.
    EXPECT_GT(reported[0], 0.8f);
}

TEST_F(FlyViewManagerTest, ACurvedFlightEndsOnATargetThatMoved) {
    engine::SceneObject* target = scene().CreateObject("Target");
    target->transform().setPosition({2, 2, 0});
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        engine::SceneObject* sprite = scene().CreateObject("Sprite");
        // Starts at a z of 5 while the target lies at 0, so a flight that also moved z would show
        // at the end.
        sprite->transform().setPosition({-2, -4, 5});
        ObjFly* f = sprite->AddComponent<ObjFly>();
        engine::Vec3 landed{};
        // The position is taken inside the callback, which is the moment of landing and not some
        // later frame.
        f->FlyTo(target->transform().ref(), 0.5f, Callback<>([&] { landed = sprite->transform().position(); }), index);
        Seconds(0.25f);
        // Halfway through the 0.5 s flight. For index 1 an end point fixed at the start would land
        // on (2, 2) instead of (4, 6).
        target->transform().setPosition({4, 6, 0});
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(landed.x, 4);
        EXPECT_FLOAT_EQ(landed.y, 6);
        EXPECT_FLOAT_EQ(landed.z, 5) << "a flight never changes z";
    }
}

// The wallet is right before any coin moves; the label catches up on landing,
// and the grant's buttons are free 0.5 s later.
TEST_F(FlyViewManagerTest, AGrantThroughTheControllerCreditsFirstAndShowsLast) {
    auto* ui = scene().CreateObject("UIController")->AddComponent<UIController>();
    ui->CoinContainer = coins->ref<CoinContainer>();
    ui->FlyViewManager = fly->ref<FlyViewManager>();
    SectionSettings::Coin(10);
    // The label is set by hand to match the wallet, since this test stores the 10 coins directly.
    coins->UpdateCoinText(10);
    bool finished = false;
    ui->StartFlyViewCoin({0, -3, 0}, 200, Callback<>([&finished] { finished = true; }));
    // 10 + 200, checked before a single frame has run, so the coins are kept even if the flight is
    // never finished.
    EXPECT_EQ(SectionSettings::Coin(), 210);
    EXPECT_TRUE(ui->IsFlyingCoin());
    Seconds(0.3f);
    EXPECT_EQ(label->GetText(), "10") << "the label waits for the coins";
    Seconds(0.6f);
    EXPECT_EQ(label->GetText(), "210");
    // At 0.9 s the label is already right but the pause after landing is still running, so
    // IsFlyingCoin() must not be read as sprites being in the air.
    EXPECT_TRUE(ui->IsFlyingCoin());
    Seconds(0.6f);
    // By 1.5 s the pause is over as well.
    EXPECT_FALSE(ui->IsFlyingCoin());
    EXPECT_TRUE(finished);
}
