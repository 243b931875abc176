// The lucky spin's prizes: coins, skips and hints with their callbacks, the
// item piece choosing a locked spin item and dropping out when none is left,
// and the result picture.
#include "game/rewards/spin/RewardSpin.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/EventDispacher.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/ui/UIController.h"
#include "tests/support/GameFixture.h"

namespace {

using Type = RewardSpin::RewardType;

// Grants prizes straight from the wheel's pieces, without a spin or a video. Each test adds pieces
// to a shared wheel, lets a frame pass so that they start, then calls the grant and compares the
// saved amounts, the callback's timing, the result picture or the wardrobe. The item piece also
// acts back on its wheel: with nothing left to give it sets its own chance to zero, so it has to
// be listed among the wheel's pieces.
class RewardSpinTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Listeners outlive a scene, so those of an earlier test are dropped before the
        // controllers come up.
        EventDispacher<>::Clear();
        engine::TweenSystem::Install(*engine_);
        scene().CreateObject("GameController")->AddComponent<GameController>();
        scene().CreateObject("UIController")->AddComponent<UIController>();
        wheelObject = scene().CreateObject("Wheel");
        wheel = wheelObject->AddComponent<engine::ui::PrizeWheel>();
    }
    void TearDown() override {
        GameTest::TearDown();
        EventDispacher<>::Clear();
    }
    // Adds a piece at the end of the wheel, so the order of the calls decides its index. The icon
    // is tinted, which lets a test tell a copied colour from plain white.
    RewardSpin* Piece(Type type, int amount) {
        engine::SceneObject* o = scene().CreateObject("Piece" + std::to_string(wheel->pieces.size()), &wheelObject->transform());
        o->AddComponent<engine::ui::RectTransform>();
        o->AddComponent<engine::ui::Image>()->SetColor(engine::Color{1, 0.5f, 0.5f, 1});
        auto* r = o->AddComponent<RewardSpin>();
        r->rewardType = type;
        r->amount = amount;
        r->spriteRewardSkin = "Sprites/UI/Coin";
        r->rewardSkinDefault = "Sprites/UI/Gift";
        engine::ui::PrizeWheelPiece p;
        p.content = o->ref();
        wheel->pieces.push_back(p);
        return r;
    }
    // The image gets a RectTransform first, since its size is part of what is checked.
    engine::ui::Image* ResultImage() {
        engine::SceneObject* o = scene().CreateObject("Result");
        o->AddComponent<engine::ui::RectTransform>();
        return o->AddComponent<engine::ui::Image>();
    }
    engine::SceneObject* wheelObject = nullptr;
    engine::ui::PrizeWheel* wheel = nullptr;
};

TEST_F(RewardSpinTest, CoinsSkipsAndHintsAreGrantedAndTheResultClosesAfterwards) {
    // A coin callback may come at any time within the first second, so it has no lower bound.
    // Skips and hints must call back between 0.95 s and 1.05 s.
    struct Case {
        Type type;
        int amount;
        int coins, skips, hints;
        float doneBy;  // seconds until the callback runs
        float notBefore;
    } cases[] = {
        {Type::Coin, 100, 100, 0, 0, 1.0f, 0.0f},
        {Type::SkipLv, 2, 0, 2, 0, 1.05f, 0.95f},
        {Type::Hint, 1, 0, 0, 1, 1.05f, 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type));
        // The settings carry over from one case to the next, so each case starts from zero.
        SectionSettings::Coin(0);
        SectionSettings::Skip(0);
        SectionSettings::Hint(0);
        RewardSpin* prize = Piece(c.type, c.amount);
        Frame();
        engine::ui::Image* result = ResultImage();
        // Set before the grant, because this also fixes the point the coins fly from.
        prize->SetImageReward(*result);
        int done = 0;
        prize->Rewarded(Callback<>([&] { ++done; }));
        EXPECT_EQ(SectionSettings::Coin(), c.coins) << "credited at once";
        EXPECT_EQ(SectionSettings::Skip(), c.skips);
        EXPECT_EQ(SectionSettings::Hint(), c.hints);
        // Shows that the callback waits even though the amount is credited already.
        if (c.notBefore > 0) {
            Seconds(c.notBefore);
            EXPECT_EQ(done, 0);
        }
        // Only the rest of the window passes here: 1.05 - 0.95 = 0.1 s for skips and hints, a full
        // second for coins.
        Seconds(c.doneBy - c.notBefore);
        EXPECT_EQ(done, 1);
        // Another second shows that the callback doesn't run twice.
        Seconds(1);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(RewardSpinTest, TheResultPictureIsTheprizesOwnAtTwoHundredAndCoinsFlyFromJustAboveIt) {
    RewardSpin* coins = Piece(Type::Coin, 50);
    Frame();
    engine::ui::Image* result = ResultImage();
    result->transform().setPosition({1, 2, 0});
    coins->SetImageReward(*result);
    EXPECT_EQ(result->sprite, "Sprites/UI/Coin");
    EXPECT_EQ(result->GetColor(), (engine::Color{1, 0.5f, 0.5f, 1})) << "in the colour of the piece's icon";
    auto* rect = result->gameObject().GetComponent<engine::ui::RectTransform>();
    // Only the longer side is held to 200, so the picture can keep its proportions.
    EXPECT_NEAR(std::max(rect->size().x, rect->size().y), 200.0f, 0.5f);
    EXPECT_NEAR(coins->transformCoin.x, 1.0f, 1e-4);
    // The result stands at y 2 and the coins start 0.25 above it, at 2.25.
    EXPECT_NEAR(coins->transformCoin.y, 2.25f, 1e-4);
}

TEST_F(RewardSpinTest, TheItemPieceGivesLockedSpinItemsUntilNoneIsLeftThenDropsOut) {
    engine::Random::Seed(21);
    // Put in first so that the item piece has index 1, with a piece on either side that can still
    // be landed on.
    Piece(Type::Coin, 100);
    RewardSpin* item = Piece(Type::Skin, 1);
    Piece(Type::Hint, 1);
    Frame();  // the pieces start: the item piece chooses its first item
    ShopWardrobe& shop = ShopWardrobe::Current();
    // Counted before anything is won, so it is the number of rounds needed to empty the pool.
    const std::size_t spinItems = shop.GetAllItemAvailableForRandom().size();
    ASSERT_GT(spinItems, 3u);
    std::set<std::string> won;
    for (std::size_t i = 0; i < spinItems; ++i) {
        const ShopData* next = item->unlockItem();
        ASSERT_NE(next, nullptr) << i;
        EXPECT_EQ(next->UnlockType, ShopItemUnlockType::Spin);
        EXPECT_TRUE(shop.IsLock(*next)) << next->IdName();
        EXPECT_EQ(item->spriteRewardMan, next->IconUnlockPath);
        EXPECT_EQ(item->imageReward->sprite, next->IconUnlockPath) << "the piece shows what it gives";
        // A null callback is allowed: the prize is granted all the same.
        item->Rewarded(nullptr);
        EXPECT_TRUE(shop.Owns(*next));
        const ShopData* worn = next->Type == ShopItemType::Hat ? shop.CurrentHat() : shop.CurrentSkin();
        EXPECT_EQ(worn, next) << "won and worn";
        // The insert reports false for an id already in the set, so no item may be won twice.
        EXPECT_TRUE(won.insert(next->IdName()).second);
        // Choosing the next item is a separate step from the grant. After the last round it finds
        // nothing and leaves the piece without an item.
        item->InitNewItemSkin();
        EXPECT_NE(item->unlockItem(), next);
    }
    EXPECT_EQ(item->unlockItem(), nullptr);
    EXPECT_EQ(wheel->pieces[1].chance, 0) << "nothing left: the wheel no longer lands on it";
    // The other pieces keep their chance; only the empty one is taken out.
    EXPECT_EQ(wheel->pieces[0].chance, 100);
    EXPECT_EQ(item->spriteRewardMan, "Sprites/UI/Gift");
    EXPECT_EQ(item->imageReward->sprite, "Sprites/UI/Gift");
    // With a chance of zero the piece must not come up once in 300 picks.
    for (int i = 0; i < 300; ++i) EXPECT_NE(wheel->PickPiece(), 1);
    // The piece stays on the wheel and can still be looked up; it just can't be landed on.
    EXPECT_EQ(RewardSpin::Of(wheel->pieces[1]), item);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
