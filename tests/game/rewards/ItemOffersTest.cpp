// The random offer behind the suggestion icon, the gift popup and the reward
// popup, and the levels the gift popup follows.
#include "game/rewards/offers/ItemOffers.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "game/foundation/SectionSettings.h"
#include "tests/game/rewards/ShopTestSupport.h"
#include "tests/support/GameFixture.h"

namespace {

// Draws offers from wardrobes in different states of ownership and checks which items can come up,
// how often, and when a gift popup may open. Items become owned by being worn through the
// wardrobe, which shrinks the pool the draw picks from. Once that pool is empty the draw returns
// null, and the gift rule takes that as nothing to offer.
class ItemOffersTest : public testsupport::GameTest {
protected:
    // Tallies n draws by item id. A null offer is counted as "none", so an unexpected miss shows
    // up as an extra key.
    std::map<std::string, int> Offers(const ShopWardrobe& shop, int n = 4000) {
        std::map<std::string, int> count;
        for (int i = 0; i < n; ++i) {
            const ShopData* d = PickRandomOffer(shop);
            ++count[d ? d->IdName() : "none"];
        }
        return count;
    }
};

TEST_F(ItemOffersTest, OnlyUnownedVideoItemsAreOfferedHatsAndSkinsEquallyOften) {
    // A fixed seed makes the shares below come out the same on each run.
    engine::Random::Seed(5);
    ShopWardrobe shop(testsupport::SmallCatalogue());
    shop.InitData();
    // Candidates: hats Hat1, Hat4 (video, not owned); skins Skin1. Half the offers are the one skin.
    auto count = Offers(shop);
    EXPECT_EQ(count.size(), 3u);
    // The kind is drawn evenly and then the item, giving 1/2 for the skin and 1/4 for each hat.
    // Over 4000 draws the standard deviation is at most about 0.008, so 0.03 leaves ample room.
    EXPECT_NEAR(count["Skin1"] / 4000.0, 0.5, 0.03);
    EXPECT_NEAR(count["Hat1"] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(count["Hat4"] / 4000.0, 0.25, 0.03);
}

TEST_F(ItemOffersTest, WithEveryVideoHatOwnedEveryOfferIsASkin) {
    ShopWardrobe shop(ShopCatalogue::Shipped());
    shop.InitData();
    // Changing to a hat also makes it owned, which takes it out of the draw.
    for (const auto& d : shop.Catalogue().Items())
        if (d->Type == ShopItemType::Hat && d->UnlockType == ShopItemUnlockType::Video) shop.ChangeHat(d->HatID);
    int skins = 0;
    for (const auto& [id, n] : Offers(shop, 500)) {
        // Finding the text at position 0 means the id starts with it, so a "none" would fail here
        // as well.
        EXPECT_EQ(id.rfind("Skin", 0), 0u) << id;
        skins += n;
    }
    EXPECT_EQ(skins, 500);
}

TEST_F(ItemOffersTest, WithEveryVideoItemOwnedThereIsNoOfferAndNoGift) {
    ShopWardrobe shop(ShopCatalogue::Shipped());
    shop.InitData();
    for (const auto& d : shop.Catalogue().Items())
        if (d->UnlockType == ShopItemUnlockType::Video) shop.Equip(*d);
    EXPECT_EQ(PickRandomOffer(shop), nullptr);
    // Level 3 would open the gift if there were an offer, so the missing offer alone decides this
    // case.
    EXPECT_FALSE(ShouldOpenGift(3, false, PickRandomOffer(shop) != nullptr));
    // Spin items are never offered, owned or not.
    ShopWardrobe fresh(testsupport::SmallCatalogue());
    fresh.InitData();
    fresh.ChangeHat(HatType::Hat1);
    fresh.ChangeHat(HatType::Hat4);
    fresh.ChangeSkin(SkinType::Skin1);
    EXPECT_EQ(PickRandomOffer(fresh), nullptr);
}

TEST_F(ItemOffersTest, TheGiftFollowsLevelsThreeEightThirteenAndSoOnButNeverAReplay) {
    struct Case {
        int level;
        bool replay, found, opens;
    } cases[] = {
        {3, false, true, true},   {8, false, true, true},   {13, false, true, true}, {48, false, true, true},
        {3, true, true, false},   {8, true, true, false},   {4, false, true, false}, {1, false, true, false},
        {2, false, true, false},  {5, false, true, false},  {9, false, true, false}, {50, false, true, false},
        {13, false, false, false}, {-2, false, true, false}, {0, false, true, false},
    };
    // The levels that open leave 3 when divided by 5: 3, 8, 13, 48. Level -2 lies five below 3 and
    // must still stay shut.
    for (const Case& c : cases)
        EXPECT_EQ(ShouldOpenGift(c.level, c.replay, c.found), c.opens)
            << "level " << c.level << (c.replay ? " replayed" : "") << (c.found ? "" : " nothing to offer");
}

}  // namespace
