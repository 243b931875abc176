// A shop cell named in a template shares the catalogue's own record (so the
// room shop's vehicle cells and the wardrobe speak of one item), and a cell
// naming an item that does not exist fails its template with the reason.
#include "game/rewards/shop/ShopItem.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/rewards/shop/ShopCatalogue.h"
#include "tests/support/GameFixture.h"

namespace {

class ShopItemTest : public testsupport::GameTest {
protected:
    std::shared_ptr<engine::SceneObject> Cell(const std::string& data, std::string* error) {
        const engine::Json j = engine::Json::parse(R"({ "name": "Cell", "components": [
            { "type": "RectTransform" }, { "type": "ShopItem", "Data": )" + data + R"( } ] })");
        return engine::Templates::BuildFromJson(j, "Cell.json", error);
    }
};

TEST_F(ShopItemTest, ACellNamesItsItemByPathAndSharesTheCataloguesRecord) {
    const auto catalogue = ShopCatalogue::Shipped();
    for (const char* path : {"Data/Shop/Hat_Hat3", "Data/Shop/Vehicle_Vehicle1"}) {
        SCOPED_TRACE(path);
        std::string error;
        auto cell = Cell(std::string("\"") + path + "\"", &error);
        ASSERT_NE(cell, nullptr) << error;
        const ShopItem* item = cell->GetComponent<ShopItem>();
        ASSERT_NE(item->Data, nullptr);
        const ShopData* shipped = item->Data->Type == ShopItemType::Vehicle
                                      ? catalogue->FindVehicle(item->Data->VehicleID)
                                      : catalogue->FindHat(item->Data->HatID);
        EXPECT_EQ(item->Data.get(), shipped);
        EXPECT_EQ(engine::FieldCodec<std::shared_ptr<const ShopData>>::Write(item->Data), path);
    }
    std::string error;
    EXPECT_EQ(Cell("\"Data/Shop/Hat_Hat99\"", &error), nullptr);
    EXPECT_NE(error.find("Data/Shop/Hat_Hat99"), std::string::npos) << error;
    EXPECT_EQ(Cell("3", &error), nullptr);
    EXPECT_NE(error.find("Data"), std::string::npos) << error;
}

}  // namespace
