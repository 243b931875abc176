// The catalogue the game ships: one item for every id, Normal first, every
// unlock path used, icons that load, and a skeleton that can draw every item.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Resources.h"
#include "game/rewards/shop/ShopCatalogue.h"
#include "tests/support/EngineFixture.h"

namespace {

// Loads the real shop data and checks it against the ids, the icon files and the skeleton that has
// to wear it, so that a gap in the data fails here and not in play. Items and vehicles are two
// lists, and the first test walks both while the second treats them apart. The last test loads
// fixtures with faults and checks that the loader logs each fault, drops the entry and keeps the
// rest.
class ShippedCatalogueTest : public testsupport::EngineTest {};

TEST_F(ShippedCatalogueTest, EveryIdHasOneItemTheNormalOnesFirst) {
    auto catalogue = ShopCatalogue::Load();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(Errors(), 0u);
    // Filled in catalogue order, so each kind's list also shows which item comes first.
    std::map<ShopItemType, std::vector<std::string>> ids;
    std::map<std::pair<ShopItemType, ShopItemUnlockType>, int> unlocks;
    for (const auto* list : {&catalogue->Items(), &catalogue->Vehicles()})
        for (const auto& d : *list) {
            ids[d->Type].push_back(d->IdName());
            ++unlocks[{d->Type, d->UnlockType}];
            // The other kinds' ids hold None.
            if (d->Type != ShopItemType::Hat) {
                EXPECT_EQ(d->HatID, HatType::None) << d->path;
            }
            if (d->Type != ShopItemType::Skin) {
                EXPECT_EQ(d->SkinID, SkinType::None) << d->path;
            }
            if (d->Type != ShopItemType::Vehicle) {
                EXPECT_EQ(d->VehicleID, VehicleType::None) << d->path;
            }
            // The path carries no extension, and either kind of picture will do.
            EXPECT_TRUE(engine::Resources::Resolve(d->IconUnlockPath, {".svg", ".png"})) << d->IconUnlockPath;
            // A match at position 0 means the path begins with this folder, which skins and
            // vehicles share with the hats.
            EXPECT_EQ(d->IconUnlockPath.rfind("Shop/HatReward/", 0), 0u) << d->path;
        }
    // The counts include Normal, so 27 hats are Normal and Hat1 to Hat26.
    struct Kind {
        ShopItemType type;
        std::size_t count;  // without None
        std::string prefix;
    } kinds[] = {{ShopItemType::Hat, 27, "Hat"}, {ShopItemType::Skin, 19, "Skin"}, {ShopItemType::Vehicle, 4, "Vehicle"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.prefix);
        const auto& list = ids[k.type];
        // Checked before the first entry is read, as an empty list has none.
        ASSERT_EQ(list.size(), k.count);
        EXPECT_EQ(list.front(), "Normal");
        // A set drops repeats, so an id used twice would make it smaller than the count.
        EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), k.count) << "each id once";
        // Starts after Normal: index 1 must be Hat1, index 2 Hat2, with no gap or change of order.
        for (std::size_t n = 1; n < k.count; ++n) EXPECT_EQ(list[n], k.prefix + std::to_string(n));
    }
    // Every way of getting an item is used; video is the usual one.
    for (ShopItemType t : {ShopItemType::Hat, ShopItemType::Skin}) {
        SCOPED_TRACE(engine::EnumName(t));
        // Looking up a pair that never occurred gives 0, which the checks below then refuse.
        const int spin = unlocks[{t, ShopItemUnlockType::Spin}];
        const int bonus = unlocks[{t, ShopItemUnlockType::Bonus}];
        const int video = unlocks[{t, ShopItemUnlockType::Video}];
        EXPECT_GT(spin, 0);
        EXPECT_GT(bonus, 0);
        // Video must outnumber the two other ways together, not just each of them.
        EXPECT_GT(video, spin + bonus);
    }
    // The first vehicle is skipped, since it isn't held to the video rule.
    for (std::size_t i = 1; i < catalogue->Vehicles().size(); ++i)
        EXPECT_EQ(catalogue->Vehicles()[i]->UnlockType, ShopItemUnlockType::Video) << "vehicles past the first are won by video";
}

TEST_F(ShippedCatalogueTest, PipCanWearEveryItem) {
    auto catalogue = ShopCatalogue::Load();
    auto pip = engine::SkeletonData::Load("Skeletons/Pip");
    ASSERT_NE(pip, nullptr);
    const int hatSlot = pip->FindSlot("hair-item");
    // The index is used for each hat below, so the test stops here if the slot is missing.
    ASSERT_GE(hatSlot, 0);
    std::set<std::string> hats;
    for (const auto& d : catalogue->Items()) {
        SCOPED_TRACE(d->path);
        if (d->Type == ShopItemType::Hat) {
            if (d->HatID == HatType::Normal) {
                EXPECT_EQ(d->AttachmentHatName, "") << "the default look wears no hat";
                continue;
            }
            // Hats are looked up in the default skin, on the hat slot, by the name the item
            // carries.
            EXPECT_NE(pip->defaultSkin()->Find(hatSlot, d->AttachmentHatName), nullptr) << d->AttachmentHatName;
            // The insert fails on a name already seen, so two hats can't share one attachment.
            EXPECT_TRUE(hats.insert(d->AttachmentHatName).second) << "each hat looks different";
        } else {
            // An empty name stands for the bare look, "skin-none". The other names are looked up
            // as they are.
            const std::string skin = d->AttachmentSkinName.empty() ? "skin-none" : d->AttachmentSkinName;
            EXPECT_NE(pip->FindSkin(skin), nullptr) << skin;
            if (d->SkinID == SkinType::Normal) {
                EXPECT_EQ(skin, "skin-none");
            }
        }
    }
    for (const auto& d : catalogue->Vehicles()) {
        SCOPED_TRACE(d->path);
        // A vehicle is shown by animations, so both the standing and the moving one must exist.
        EXPECT_NE(pip->FindAnimation(d->IdleAnim), nullptr) << d->IdleAnim;
        EXPECT_NE(pip->FindAnimation(d->MoveAnim), nullptr) << d->MoveAnim;
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ShippedCatalogueTest, ABrokenItemIsLeftOutWithAnErrorNamingIt) {
    auto catalogue = ShopCatalogue::Load("Fixtures/Shop/BrokenCatalogue");
    ASSERT_NE(catalogue, nullptr);
    // Stops the test before the first item is read from a list that might be empty.
    ASSERT_EQ(catalogue->Items().size(), 1u) << "the good hat stays";
    EXPECT_EQ(catalogue->Items()[0]->HatID, HatType::Hat1);
    EXPECT_TRUE(catalogue->Vehicles().empty()) << "a hat in the vehicle list is refused";
    std::vector<std::string> errors;
    // Errors are kept in the order they were logged, and the checks below go by that order.
    for (const auto& l : engine::Log::All())
        if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
    // One error for each bad entry, four in all. The count is asserted because each is read by
    // index.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Fixtures/Shop/Missing is missing"), std::string::npos) << errors[0];
    // A bad value is reported with both the item and the field it was found in.
    EXPECT_NE(errors[1].find("BadEnum"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("HatID"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("not a path"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("does not belong in vehicles"), std::string::npos) << errors[3];
    // A catalogue that isn't there still gives an object, only an empty one. It is loaded after
    // the errors were gathered, so whatever it logs can't change their count.
    EXPECT_TRUE(ShopCatalogue::Load("Fixtures/Shop/Nothing")->Items().empty());
}

}  // namespace
