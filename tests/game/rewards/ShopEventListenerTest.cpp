// The character dressed by the worn cosmetics: hats on the slot "hair-item",
// skins as the skeleton's skin, vehicles as the preview's idle animation.
#include "game/rewards/shop/ShopEventListener.h"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/foundation/EventDispacher.h"
#include "game/foundation/SectionSettings.h"
#include "game/rewards/shop/Wardrobe.h"
#include "tests/support/GameFixture.h"

namespace {

// Dresses skeletons through listeners and checks that each follows one kind of cosmetic. A
// wardrobe change raises an event, the listeners take it up during the same call, and the
// skeleton's slot, skin or animation shows the result. A listener also reads the stored choice
// when it comes up, and it gives up its events when its object is destroyed. The event table and
// the skeleton cache are shared between tests, so both are cleared during setup.
class ShopEventListenerTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        EventDispacher<>::Clear();
        engine::SkeletonData::ClearCache();
    }
    void TearDown() override {
        GameTest::TearDown();
        // Cleared after the scene is gone, so that no listener is left for the next test.
        EventDispacher<>::Clear();
    }
    // Pip with a listener of one kind; the vehicle listener also gets an interface preview.
    ShopEventListener* Dressed(ShopItemType kind, engine::SkeletonPlayer** preview = nullptr) {
        engine::SceneObject* o = scene().CreateObject(std::string("Pip ") + engine::EnumName(kind));
        // Held inactive while the fields are filled in, so the components come up with their kind
        // and skeleton already set.
        o->SetActive(false);
        auto* pip = o->AddComponent<engine::SkeletonAnimation>();
        pip->skeletonData = "Skeletons/Pip";
        pip->animationName = "idle";
        auto* l = o->AddComponent<ShopEventListener>();
        l->_dataType = kind;
        if (preview) {
            engine::SceneObject* p = scene().CreateObject("Preview");
            auto* g = p->AddComponent<engine::SkeletonGraphic>();
            g->skeletonData = "Skeletons/Pip";
            g->animationName = "idle";
            // Set before activation as well, so the first dressing already reaches the preview.
            l->_skeletonGraphic = g->ref<engine::SkeletonPlayer>();
            *preview = g;
        }
        // Activation brings the listener up, and it dresses the skeleton from the stored choice.
        o->SetActive(true);
        return l;
    }
    // Asks for the base type, which finds the SkeletonAnimation that was added to the same object.
    static engine::SkeletonPlayer& Player(ShopEventListener* l) {
        return *l->gameObject().GetComponent<engine::SkeletonPlayer>();
    }
    // The name is empty when the slot holds nothing, which is how a bare head is recognised.
    static std::string Hat(ShopEventListener* l) { return Player(l).FindSlot("hair-item")->attachmentName; }
    // Reads track 0 and gives an empty name when nothing is playing there.
    static std::string Playing(engine::SkeletonPlayer* p) {
        auto* t = p->GetCurrent(0);
        return t ? t->animation().name : "";
    }
};

TEST_F(ShopEventListenerTest, EachListenerDressesItsOwnKindWhenTheWornItemChanges) {
    ShopEventListener* hat = Dressed(ShopItemType::Hat);
    ShopEventListener* skin = Dressed(ShopItemType::Skin);
    engine::SkeletonPlayer* preview = nullptr;
    Dressed(ShopItemType::Vehicle, &preview);
    Frame();
    EXPECT_EQ(Hat(hat), "") << "the first run wears no hat";
    EXPECT_EQ(Player(skin).skinName(), "skin-none");
    // The first vehicle is worn from the start, so the preview already rides it before any change.
    EXPECT_EQ(Playing(preview), "ride-walk-idle");

    ShopWardrobe& shop = ShopWardrobe::Current();
    const ShopData* cap = shop.Catalogue().FindHat(HatType::Hat1);
    ASSERT_TRUE(shop.ChangeHat(HatType::Hat1));
    // No frame passes between the change and this check: the listener has done its work before
    // ChangeHat returns.
    EXPECT_EQ(Hat(hat), cap->AttachmentHatName);
    // The name alone could be set without a matching picture, so the attachment itself is checked
    // too.
    ASSERT_NE(Player(hat).FindSlot("hair-item")->attachment, nullptr) << "the hat is drawn";
    EXPECT_EQ(Player(skin).FindSlot("hair-item")->attachmentName, "") << "the skin listener ignores hats";

    ASSERT_TRUE(shop.ChangeSkin(SkinType::Skin1));
    EXPECT_EQ(Player(skin).skinName(), "skin-blue");
    EXPECT_NE(Player(hat).skinName(), "skin-blue") << "the hat listener ignores skins";
    // The skin change must also leave the hat in place on the other skeleton.
    EXPECT_EQ(Hat(hat), cap->AttachmentHatName);

    ASSERT_TRUE(VehicleWardrobe::Current().ChangeVehicle(VehicleType::Vehicle3));
    EXPECT_EQ(Playing(preview), "ride-kart-idle");
    // An idle animation has to repeat, or the preview would stop after one round.
    EXPECT_TRUE(preview->GetCurrent(0)->loop);

    // Back to the defaults: no hat on the slot, the skin "skin-none".
    shop.ChangeHat(HatType::Normal);
    shop.ChangeSkin(SkinType::Normal);
    EXPECT_EQ(Hat(hat), "");
    // The attachment must go as well as its name, or the old hat would still be drawn.
    EXPECT_EQ(Player(hat).FindSlot("hair-item")->attachment, nullptr);
    EXPECT_EQ(Player(skin).skinName(), "skin-none");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ShopEventListenerTest, AListenerShowsTheStoredItemWhenItComesUpAndLeavesWithItsObject) {
    // Stored before the listener exists, so no change event can reach it and it has to read the
    // settings itself.
    SectionSettings::SetListHatActives({HatType::Normal, HatType::Hat4});
    SectionSettings::CurrentHatActive(HatType::Hat4);
    ShopEventListener* hat = Dressed(ShopItemType::Hat);
    EXPECT_EQ(Hat(hat), ShopWardrobe::Current().Catalogue().FindHat(HatType::Hat4)->AttachmentHatName);
    // Shows that the listener did sign up, without which the checks after its destruction would
    // prove nothing.
    EXPECT_TRUE(EventDispacher<>::HasListeners(EventName::On_Hat_Changed));
    scene().Destroy(&hat->gameObject());
    // The object's removal is finished by the next frame, and its events are checked only after
    // that.
    Frame();
    EXPECT_FALSE(EventDispacher<>::HasListeners(EventName::On_Hat_Changed));
    EXPECT_FALSE(EventDispacher<>::HasListeners(EventName::On_Skin_Changed));
    EXPECT_FALSE(EventDispacher<>::HasListeners(EventName::On_Vehicle_Changed));
    ShopWardrobe::Current().ChangeHat(HatType::Hat5);  // nobody left to dress: nothing breaks
}

}  // namespace
