// The pet-care panel as shipped: the stored use counts (kept, or made once),
// the gauges, and what using a care item pays and gives.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Template.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiWiring.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/rooms/care/TakecareController.h"
#include "game/rooms/care/TakecareItem.h"
#include "game/ui/UIController.h"
#include "tests/support/GameFixture.h"

namespace {

// Builds the care panel from its shipped template in a scene that also holds the game and UI
// controllers. SetUp itself does not call InitializeData: a test that needs the use counts first
// puts what it wants found into the store, then calls it.
class TakecareTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::TweenSystem::Install(*engine_);
        scene().CreateObject("GameController")->AddComponent<GameController>();
        scene().CreateObject("UIController")->AddComponent<UIController>();
        engine::SceneObject* panel = engine::Templates::Instantiate(scene(), "Screens/TakecarePanel");
        // A fatal failure here makes gtest skip the test body, so the tests can use care without
        // checking it for null.
        ASSERT_NE(panel, nullptr);
        care = panel->GetComponent<TakecareController>();
        ASSERT_NE(care, nullptr);
    }
    // Finds a cell by its item's string id, such as "Bathroom2". A miss is recorded as a failure
    // and the first cell is returned, because a reference must refer to something; this needs a
    // non-empty _takecares whose first entry is set.
    TakecareCellView& Cell(const std::string& id) {
        for (const auto& c : care->_takecares)
            if (c && c->Data.GetStringID() == id) return *c;
        ADD_FAILURE() << "no cell " << id;
        return *care->_takecares.front();
    }
    // An unset label reads as "?", which matches no expected number, so the comparison fails
    // instead of dereferencing null.
    static std::string Text(const engine::Ref<engine::ui::TextLabel>& label) { return label ? label->GetText() : "?"; }
    TakecareController* care = nullptr;
};

TEST_F(TakecareTest, TheFirstSetupStoresOneRecordPerCellInCellOrderAndLaterOnesKeepWhatIsStored) {
    care->InitializeData();
    auto stored = SectionSettings::ListTakecareItems();
    ASSERT_TRUE(stored.has_value());
    // Fatal because the loop below indexes both lists with the same i.
    ASSERT_EQ(stored->size(), care->_takecares.size());
    for (std::size_t i = 0; i < stored->size(); ++i) {
        EXPECT_EQ((*stored)[i].ID, care->_takecares[i]->Data.GetStringID());
        EXPECT_EQ((*stored)[i].Count, 0);
    }
    EXPECT_EQ(stored->front().ID, "Bathroom1");

    // A stored list is used as it is, even an empty one or one naming items no cell has.
    for (const std::vector<TakecareItemAttribute>& list :
         {std::vector<TakecareItemAttribute>{}, {{"Bedroom2", 4}, {"Garden9", 2}}}) {
        SectionSettings::ListTakecareItems(list);
        care->InitializeData();
        // The sizes stay 0 and then 2: setup neither adds records for the panel's other cells nor
        // drops Garden9.
        EXPECT_EQ(care->TakecareItemAttributes.size(), list.size());
        EXPECT_EQ(SectionSettings::ListTakecareItems()->size(), list.size());
    }
    // The list stored last is still in force here, the one giving Bedroom2 a count of 4.
    EXPECT_EQ(Cell("Bedroom2").Data.UsedCount, 4);
    EXPECT_EQ(Text(Cell("Bedroom2")._usedCountImage), "4") << "the cell shows the stored count";
}

// The cases run in order on one panel, so use counts carry over from row to row: Bathroom2 goes to
// 1 and then 2, and the refused Diningroom3 click leaves its count at 1. In the second row 90 + 15
// would be 105 and is held at 100, while 20 - 20 leaves no coins.
TEST_F(TakecareTest, UsingAnItemRaisesItsGroupsHealthUpToAHundredAndCountsTheUseInItsRecord) {
    care->InitializeData();
    struct Case {
        const char* cell;
        int health, coins;
        int healthAfter, coinsAfter, countAfter;
    };
    // Bathroom2 costs 20 and gives 15; Diningroom3 costs 50 and gives 30.
    const Case cases[] = {
        {"Bathroom2", 0, 100, 15, 80, 1},
        {"Bathroom2", 90, 20, 100, 0, 2},     // capped, and exactly the price leaves nothing
        {"Diningroom3", 150, 60, 100, 10, 1}, // a damaged stored value above the cap is brought back to it
        {"Diningroom3", 40, 49, 40, 49, 1},   // too few coins: nothing taken, nothing given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        TakecareCellView& cell = Cell(c.cell);
        // Health and coins are set afresh for each case; only the use count is left from earlier
        // clicks.
        SectionSettings::SetPercentHealth(cell.Data.TakecareGroup, c.health);
        SectionSettings::Coin(c.coins);
        cell.OnCellClick();
        EXPECT_EQ(SectionSettings::GetPercentHealth(cell.Data.TakecareGroup), c.healthAfter);
        EXPECT_EQ(SectionSettings::Coin(), c.coinsAfter);
        EXPECT_EQ(cell.Data.UsedCount, c.countAfter);
        EXPECT_EQ(Text(cell._usedCountImage), std::to_string(c.countAfter));
        // No case expects -1, so a record missing from the store fails the check below.
        int stored = -1;
        const auto records = SectionSettings::ListTakecareItems().value_or(std::vector<TakecareItemAttribute>{});
        for (const auto& a : records)
            if (a.ID == c.cell) stored = a.Count;
        EXPECT_EQ(stored, c.countAfter);
    }
    EXPECT_EQ(SectionSettings::BedroomPercentHealth(), 0) << "other groups are untouched";
}

// Setup keeps the one-record list as it is, so Musicroom2 starts with no record. Its first use
// appends one at the end with a count of 1 and leaves Bathroom1's 3 alone.
TEST_F(TakecareTest, AnItemWithoutAStoredRecordGetsOneWhenFirstUsed) {
    SectionSettings::ListTakecareItems({{"Bathroom1", 3}});
    care->InitializeData();
    SectionSettings::Coin(100);
    Cell("Musicroom2").OnCellClick();
    const auto stored = *SectionSettings::ListTakecareItems();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].ID, "Bathroom1");
    EXPECT_EQ(stored[0].Count, 3);
    EXPECT_EQ(stored[1].ID, "Musicroom2");
    EXPECT_EQ(stored[1].Count, 1);
}

TEST_F(TakecareTest, EachGaugeShowsItsGroupsStoredHealthClampedToTheGauge) {
    struct Case {
        int tab;
        std::optional<int> stored;
        float fill;
        const char* label;
        const char* icon;
    };
    const Case cases[] = {
        {0, std::nullopt, 0, "0", "Sprites/UI/Care_heart_empty"}, {1, 50, 0.5f, "50", "Sprites/UI/Care_heart"},
        {1, 150, 1, "100", "Sprites/UI/Care_heart"},              {2, 100, 1, "100", "Sprites/UI/Care_heart"},
        {3, -5, 0, "0", "Sprites/UI/Care_heart_empty"},  // damaged: read as none, with an error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Tabs count from 0 and groups from 1 in the same order, so tab 2 is group 3, the music
        // room.
        const auto group = static_cast<TakecareGroup>(c.tab + 1);
        // Written straight into the store under the group's own key. Tab 0 has no value, so its
        // key stays unset and the case covers a group whose health was never stored.
        if (c.stored)
            store().SetInt(c.tab == 0 ? "BathroomPercentHealthKey" : c.tab == 1 ? "BedroomPercentHealthKey"
                                      : c.tab == 2 ? "MusicroomPercentHealthKey" : "DiningroomPercentHealthKey",
                           *c.stored);
        TakecareToggle& tab = *care->_toggles[static_cast<std::size_t>(c.tab)];
        tab.UpdatePercent(group);
        EXPECT_FLOAT_EQ(tab._percentImage->GetFillAmount(), c.fill);
        EXPECT_EQ(Text(tab._percentText), c.label);
        EXPECT_EQ(tab._healthIcon->sprite, c.icon);
        // A value that is no group leaves the gauge as it is.
        tab.UpdatePercent(TakecareGroup::None);
        EXPECT_FLOAT_EQ(tab._percentImage->GetFillAmount(), c.fill);
    }
}

// Each cell's care has its entry in its room's care corner, with an animation Bun has.
TEST_F(TakecareTest, EveryCareCellPlaysInItsOwnRoomWithAnAnimationBunHas) {
    const auto bun = engine::SkeletonData::Load("Skeletons/Bun");
    ASSERT_NE(bun, nullptr);
    ASSERT_EQ(care->_takecares.size(), 12u);
    for (const auto& c : care->_takecares) {
        const TakecareItemData& data = c->Data;
        SCOPED_TRACE(data.GetStringID());
        EXPECT_EQ(c->gameObject().id(), "care.cell." + data.GetStringID());
        EXPECT_EQ(data.RoomID, RoomOfTakecareGroup(data.TakecareGroup));
        EXPECT_GT(data.Coin, 0);
        EXPECT_GT(data.PercentIncrease, 0);
        engine::SceneObject* corner = engine::Templates::Instantiate(scene(), "Room/Care_" + std::to_string(data.RoomID));
        ASSERT_NE(corner, nullptr);
        const TakecareItem* item = corner->GetComponent<TakecareItem>();
        ASSERT_NE(item, nullptr);
        // Exactly one entry of the corner must match the cell: with none the care would have
        // nothing to play, and with two the choice would be ambiguous.
        int entries = 0;
        for (const TakecareItemData& e : item->Datas)
            if (e.SameItem(data)) {
                ++entries;
                EXPECT_TRUE(e.IsChangeAnim);
                EXPECT_NE(bun->FindAnimation(e.AnimTakeCare), nullptr) << e.AnimTakeCare;
                EXPECT_FALSE(e.ObjsShow.empty());
                for (const auto& o : e.ObjsShow) EXPECT_FALSE(o && o->activeSelf()) << "shown only while the care plays";
                // The flag and the position must agree: an entry that places something needs a
                // position, and one that does not must have none.
                EXPECT_EQ(e.IsPlacePosition, e.TakecarePos.get() != nullptr);
            }
        EXPECT_EQ(entries, 1);
        // Each pass builds its own corner, so it is removed before the next cell's is made.
        scene().Destroy(corner);
    }
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
