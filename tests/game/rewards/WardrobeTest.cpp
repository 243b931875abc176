// What the player owns and wears: the first run, equipping, winning items, the
// cells' looks and taps, the random prizes' candidates, and the stored keys.
#include "game/rewards/shop/Wardrobe.h"

#include <gtest/gtest.h>

#include "game/foundation/EventDispacher.h"
#include "game/foundation/SectionSettings.h"
#include "tests/game/rewards/ShopTestSupport.h"
#include "tests/support/GameFixture.h"

namespace {

using U = ShopItemUnlockType;

// Counts the three change events by name, so a test can tell which kinds were announced and how
// often. The map starts empty and gains an entry when an event fires, but also when a test reads a
// missing name with [], which then gives 0.
class WardrobeTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        EventDispacher<>::Clear();
        // The callbacks capture the name by value, because the loop variable is gone when they
        // run, and the fixture by pointer, which is why TearDown clears them while it still
        // exists.
        for (const char* e : {EventName::On_Hat_Changed, EventName::On_Skin_Changed, EventName::On_Vehicle_Changed})
            EventDispacher<>::AddListener(e, Callback<>([this, e] { ++events[e]; }));
    }
    void TearDown() override {
        EventDispacher<>::Clear();
        GameTest::TearDown();
    }
    // Reads the stored text past SectionSettings, so the tests pin the saved format itself. The
    // marker keeps a missing key apart from one that holds an empty string.
    std::string Raw(const char* key) { return store().HasKey(key) ? store().GetString(key, "") : "<absent>"; }
    static bool Logged(const std::string& text) {
        for (const auto& l : engine::Log::All())
            if (l.text == text) return true;
        return false;
    }
    std::map<std::string, int> events;
};

TEST_F(WardrobeTest, TheFirstRunOwnsTheFirstItemsAndEveryBonusAndWearsNormal) {
    ShopWardrobe shop(testsupport::SmallCatalogue());
    shop.InitData();
    EXPECT_TRUE(Logged("InitDataShop"));
    // Normal is owned as the first hat and Hat3 as the only bonus hat. Hat1 and Hat4 need a video
    // and Hat2 and Hat5 a spin, so they stay out.
    EXPECT_EQ(shop.ListHatActives(), (std::vector<HatType>{HatType::Normal, HatType::Hat3}));
    EXPECT_EQ(shop.ListSkinActives(), (std::vector<SkinType>{SkinType::Normal, SkinType::Skin2}));
    EXPECT_EQ(SectionSettings::GetListHatActives(), shop.ListHatActives()) << "stored at once";
    EXPECT_EQ(SectionSettings::GetListSkinActives(), shop.ListSkinActives());
    ASSERT_NE(shop.CurrentHat(), nullptr);
    ASSERT_NE(shop.CurrentSkin(), nullptr);
    EXPECT_EQ(shop.CurrentHat()->HatID, HatType::Normal);
    EXPECT_EQ(shop.CurrentSkin()->SkinID, SkinType::Normal);
    // This key holds the worn hat and CurrentPetDataKey the worn skin. While they are missing,
    // Normal counts as worn.
    EXPECT_FALSE(store().HasKey("CurrentBallDataKey")) << "owning a bonus item does not wear it";
    EXPECT_FALSE(store().HasKey("CurrentPetDataKey"));
    EXPECT_TRUE(events.empty());

    VehicleWardrobe rooms(testsupport::SmallCatalogue());
    rooms.InitData();
    EXPECT_EQ(rooms.ListVehicleActives(), (std::vector<VehicleType>{VehicleType::Normal}));
    EXPECT_EQ(SectionSettings::GetListVehicleActives(), rooms.ListVehicleActives());
    ASSERT_NE(rooms.CurrentVehicle(), nullptr);
    EXPECT_EQ(rooms.CurrentVehicle()->VehicleID, VehicleType::Normal);

    // A second start changes nothing: the lists only grow by what is missing.
    ShopWardrobe again(testsupport::SmallCatalogue());
    // Starts from the lists the first wardrobe stored, so Normal and the bonus items are already
    // there and must not be added twice.
    again.InitData();
    EXPECT_EQ(again.ListHatActives(), shop.ListHatActives());
    EXPECT_EQ(again.ListSkinActives(), shop.ListSkinActives());
}

TEST_F(WardrobeTest, StoredListsKeepTheirOrderAndTheFirstItemGoesInFront) {
    // A saved list that lacks both Normal and the bonus Hat3 and is not in catalogue order. It has
    // to be stored before InitData, which reads it.
    SectionSettings::SetListHatActives({HatType::Hat4, HatType::Hat2});
    SectionSettings::CurrentHatActive(HatType::Hat4);
    SectionSettings::CurrentVehicleActive(VehicleType::Vehicle1);
    SectionSettings::SetListVehicleActives({VehicleType::Vehicle1});
    ShopWardrobe shop(testsupport::SmallCatalogue());
    shop.InitData();
    // Normal goes in front, the stored Hat4 and Hat2 keep their order, and the missing Hat3 is
    // added at the end.
    EXPECT_EQ(shop.ListHatActives(), (std::vector<HatType>{HatType::Normal, HatType::Hat4, HatType::Hat2, HatType::Hat3}));
    ASSERT_NE(shop.CurrentHat(), nullptr);
    // The worn hat comes from its own key, so putting Normal at the front of the list does not
    // change it.
    EXPECT_EQ(shop.CurrentHat()->HatID, HatType::Hat4);
    VehicleWardrobe rooms(testsupport::SmallCatalogue());
    rooms.InitData();
    EXPECT_EQ(rooms.ListVehicleActives(), (std::vector<VehicleType>{VehicleType::Normal, VehicleType::Vehicle1}));
    EXPECT_EQ(rooms.CurrentVehicle()->VehicleID, VehicleType::Vehicle1);
}

TEST_F(WardrobeTest, EquippingAnOwnedItemStoresOnlyTheWornKey) {
    ShopWardrobe shop(testsupport::SmallCatalogue());
    shop.InitData();
    std::vector<ShopItemType> redrawn;
    shop.onCellsChanged = [&](ShopItemType t) { redrawn.push_back(t); };
    // The raw text is kept from before the change, so even a reordered list would be noticed.
    const std::string hatsBefore = Raw("ListBallActivesKey"), skinsBefore = Raw("ListPetActivesKey");
    // Hat3 is a bonus item and so already owned after InitData; this call only has to wear it.
    ASSERT_TRUE(shop.ChangeHat(HatType::Hat3));
    EXPECT_EQ(Raw("ListBallActivesKey"), hatsBefore);
    EXPECT_EQ(Raw("ListPetActivesKey"), skinsBefore);
    // The worn item is saved as the name of its enum value, so renaming a value would cut off
    // existing saves.
    EXPECT_EQ(Raw("CurrentBallDataKey"), "Hat3");
    EXPECT_EQ(SectionSettings::CurrentHatActive(), HatType::Hat3);
    EXPECT_EQ(shop.CurrentHat()->HatID, HatType::Hat3);
    EXPECT_EQ(redrawn, (std::vector<ShopItemType>{ShopItemType::Hat}));
    EXPECT_EQ(events["On_Hat_Changed"], 1);
    EXPECT_EQ(events["On_Skin_Changed"], 0);
}

TEST_F(WardrobeTest, WinningAnItemAppendsItWearsItRedrawsItsKindAndAnnouncesItOnce) {
    // One row for each kind. The change gets both wardrobes and uses the one that owns its kind;
    // the list is the exact JSON text expected in the store, and kind is the name the redraw
    // callback should record.
    struct Case {
        const char* name;
        std::function<bool(ShopWardrobe&, VehicleWardrobe&)> change;
        const char* listKey;
        std::string list;
        const char* wornKey;
        std::string worn;
        const char* event;
        const char* kind;
    } cases[] = {
        {"hat", [](ShopWardrobe& s, VehicleWardrobe&) { return s.ChangeHat(HatType::Hat1); }, "ListBallActivesKey",
         R"(["Normal","Hat3","Hat1"])", "CurrentBallDataKey", "Hat1", "On_Hat_Changed", "Hat"},
        {"skin", [](ShopWardrobe& s, VehicleWardrobe&) { return s.ChangeSkin(SkinType::Skin3); }, "ListPetActivesKey",
         R"(["Normal","Skin2","Skin3"])", "CurrentPetDataKey", "Skin3", "On_Skin_Changed", "Skin"},
        {"vehicle", [](ShopWardrobe&, VehicleWardrobe& v) { return v.ChangeVehicle(VehicleType::Vehicle2); },
         "ListVehicleActivesKey", R"(["Normal","Vehicle2"])", "CurrentVehicleDataKey", "Vehicle2", "On_Vehicle_Changed", "Vehicle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts left from the row before would break the check that only one kind was announced.
        events.clear();
        // The wardrobes are new but the store is not: what an earlier row won is still saved. Each
        // row looks at the keys of another kind, so the expected lists do not mix.
        ShopWardrobe shop(testsupport::SmallCatalogue());
        VehicleWardrobe rooms(testsupport::SmallCatalogue());
        shop.InitData();
        rooms.InitData();
        std::vector<std::string> redrawn;
        shop.onCellsChanged = [&](ShopItemType t) { redrawn.push_back(engine::EnumName(t)); };
        // The vehicle callback has no argument, since that wardrobe holds a single kind, so the
        // name is written here by hand.
        rooms.onCellsChanged = [&] { redrawn.push_back("Vehicle"); };
        ASSERT_TRUE(c.change(shop, rooms));
        EXPECT_EQ(Raw(c.listKey), c.list);
        EXPECT_EQ(Raw(c.wornKey), c.worn);
        EXPECT_EQ(redrawn, std::vector<std::string>{c.kind}) << "only the cells of its own kind";
        EXPECT_EQ(events[c.event], 1);
        // Reading the map with [] adds a missing name, so the size is meaningful only because no
        // other name was read since the clear.
        EXPECT_EQ(events.size(), 1u) << "no other kind is announced";
        // Winning it again does not list it twice.
        ASSERT_TRUE(c.change(shop, rooms));
        EXPECT_EQ(Raw(c.listKey), c.list);
    }
}

TEST_F(WardrobeTest, AnIdWithoutACatalogueItemChangesNothing) {
    ShopWardrobe shop(testsupport::SmallCatalogue());
    VehicleWardrobe rooms(testsupport::SmallCatalogue());
    shop.InitData();
    rooms.InitData();
    const std::string hats = Raw("ListBallActivesKey");
    // Hat20 is a valid enum value that the small catalogue has no item for. The change is refused
    // before anything is stored, worn or announced.
    EXPECT_FALSE(shop.ChangeHat(HatType::Hat20));
    EXPECT_FALSE(shop.ChangeHat(HatType::None));
    EXPECT_FALSE(shop.ChangeSkin(SkinType::Skin18));
    EXPECT_FALSE(rooms.ChangeVehicle(VehicleType::Vehicle3));
    EXPECT_EQ(Raw("ListBallActivesKey"), hats);
    EXPECT_FALSE(store().HasKey("CurrentBallDataKey"));
    EXPECT_FALSE(store().HasKey("CurrentVehicleDataKey"));
    EXPECT_EQ(shop.CurrentHat()->HatID, HatType::Normal);
    EXPECT_TRUE(events.empty());
    // One logged error for each of the four refused changes.
    EXPECT_EQ(Errors(), 4u);
}

TEST_F(WardrobeTest, ACellShowsItsStateAndItsTapDoesWhatItsUnlockTypeSays) {
    // One catalogue for both wardrobes, so the item pointers in the table belong to the same lists
    // the wardrobes look in, and this pointer keeps them alive.
    auto catalogue = testsupport::SmallCatalogue();
    ShopWardrobe shop(catalogue);
    VehicleWardrobe rooms(catalogue);
    shop.InitData();
    rooms.InitData();
    // Wearing the owned Hat3 leaves Normal owned but not worn, so the table can cover all three
    // states.
    shop.ChangeHat(HatType::Hat3);
    struct Case {
        const ShopData* item;
        ShopCellState state;
        // What the cell draws over the item. In these rows tick goes with the worn item and ads or
        // spin with the way a locked one is won; bonus stays false, because the bonus items here
        // are already owned.
        bool tick, ads, spin, bonus;
        ShopClick click;
    } cases[] = {
        {catalogue->FindHat(HatType::Hat3), ShopCellState::Equipped, true, false, false, false, ShopClick::Nothing},
        {catalogue->FindHat(HatType::Normal), ShopCellState::Owned, false, false, false, false, ShopClick::Equip},
        {catalogue->FindHat(HatType::Hat1), ShopCellState::Locked, false, true, false, false, ShopClick::WatchVideo},
        {catalogue->FindHat(HatType::Hat2), ShopCellState::Locked, false, false, true, false, ShopClick::OpenSpin},
        {catalogue->FindSkin(SkinType::Normal), ShopCellState::Equipped, true, false, false, false, ShopClick::Nothing},
        {catalogue->FindSkin(SkinType::Skin3), ShopCellState::Locked, false, false, true, false, ShopClick::OpenSpin},
        {catalogue->FindVehicle(VehicleType::Normal), ShopCellState::Equipped, true, false, false, false, ShopClick::Nothing},
        {catalogue->FindVehicle(VehicleType::Vehicle1), ShopCellState::Locked, false, true, false, false, ShopClick::WatchVideo},
        // A locked vehicle that is not won by video does nothing when tapped.
        {catalogue->FindVehicle(VehicleType::Vehicle2), ShopCellState::Locked, false, false, true, false, ShopClick::Nothing},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.item, nullptr);
        SCOPED_TRACE(std::string(engine::EnumName(c.item->Type)) + " " + c.item->IdName());
        // Each wardrobe answers for its own kinds, so the item's type decides which one is asked.
        const bool vehicle = c.item->Type == ShopItemType::Vehicle;
        const ShopCellLook look = vehicle ? rooms.LookOf(*c.item) : shop.LookOf(*c.item);
        EXPECT_EQ(look.state, c.state);
        EXPECT_EQ(look.tick, c.tick);
        EXPECT_EQ(look.ads, c.ads);
        EXPECT_EQ(look.spin, c.spin);
        EXPECT_EQ(look.bonus, c.bonus);
        EXPECT_EQ(vehicle ? rooms.ClickOf(*c.item) : shop.ClickOf(*c.item), c.click);
    }
    EXPECT_TRUE(shop.IsLock(*catalogue->FindHat(HatType::Hat1)));
    EXPECT_FALSE(shop.IsLock(*catalogue->FindHat(HatType::Hat3)));
    // The look of this same vehicle is Locked, so its state has to be read from LookOf and not
    // from IsLock.
    EXPECT_FALSE(rooms.IsLock(*catalogue->FindVehicle(VehicleType::Vehicle1))) << "vehicles never count as locked";
}

TEST_F(WardrobeTest, RandomPrizesComeFromTheLockedSpinItemsUntilNoneIsLeft) {
    ShopWardrobe shop(testsupport::SmallCatalogue());
    shop.InitData();
    // Asks the wardrobe again on every call, so each check sees the items won since the last one.
    auto ids = [&] {
        std::vector<std::string> out;
        for (const ShopData* d : shop.GetAllItemAvailableForRandom()) out.push_back(d->IdName());
        return out;
    };
    // The spin items in catalogue order, hats before skins. Vehicle2 is also won by spin, but this
    // wardrobe does not hand out vehicles.
    EXPECT_EQ(ids(), (std::vector<std::string>{"Hat2", "Hat5", "Skin3"}));
    shop.ChangeHat(HatType::Hat5);
    EXPECT_EQ(ids(), (std::vector<std::string>{"Hat2", "Skin3"}));
    shop.ChangeHat(HatType::Hat2);
    shop.ChangeSkin(SkinType::Skin3);
    EXPECT_TRUE(ids().empty());

    struct Case {
        HatType hat;
        // Follows the unlock type and not ownership: Hat2 has been won by now and still gives
        // true. Hat20, which has no item, gives true as well.
        bool notByVideo;
    } hats[] = {{HatType::Hat1, false}, {HatType::Hat2, true}, {HatType::Hat3, true}, {HatType::Hat20, true}};
    for (const Case& c : hats) EXPECT_EQ(shop.IsHatTypeCoinOrBonus(c.hat), c.notByVideo) << engine::EnumName(c.hat);
    EXPECT_FALSE(shop.IsSkinTypeCoinOrBonus(SkinType::Skin1));
    EXPECT_TRUE(shop.IsSkinTypeCoinOrBonus(SkinType::Skin2));
}

TEST_F(WardrobeTest, OneWardrobeOfEachKindPerRunReadFromTheStore) {
    // Stored before the first call of Current(), which reads the lists when it makes the wardrobe.
    SectionSettings::SetListHatActives({HatType::Hat7});
    ShopWardrobe& shop = ShopWardrobe::Current();
    EXPECT_EQ(&shop, &ShopWardrobe::Current());
    EXPECT_EQ(shop.ListHatActives().front(), HatType::Normal);
    // Hat7 was the only stored hat and moves to the second place when Normal is put in front.
    EXPECT_EQ(shop.ListHatActives()[1], HatType::Hat7);
    EXPECT_EQ(VehicleWardrobe::Current().ListVehicleActives().front(), VehicleType::Normal);
    // A fresh launch (a new engine) reads the store anew.
    shop.ChangeHat(HatType::Hat9);
    // The old engine is destroyed before the new one is made, so the two never exist together. The
    // reference taken above belongs to the finished run and is not used after this; only the store
    // carries Hat9 over.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    EXPECT_EQ(ShopWardrobe::Current().CurrentHat()->HatID, HatType::Hat9);
}

}  // namespace
