// Pip drawn in every cosmetic of the catalogue by the software renderer: a hat
// sits on top of the hair, a skin changes the shirt, a vehicle stands under him.
//
// With TAPSTORY_SHOP_SHOTS=<folder> set, each picture is also written there
// (tools/shop_sheets.sh makes the contact sheets in docs/ from them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/rewards/shop/ShopCatalogue.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

// The fixture puts a camera and Pip into a scene, and the tests pose him, render a raster through
// Shot and count lit pixels in fixed boxes. Those boxes are plain pixel coordinates, so they hold
// only for this camera size and this position of Pip; change either and every box has to be
// measured again.
class ShopPicturesTest : public testsupport::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The skeleton cache is static and not tied to one scene, so it is emptied to make each
        // test load its skeleton afresh.
        engine::SkeletonData::ClearCache();
        auto* cam = scene().CreateObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 0, -10});
        auto* c = cam->AddComponent<engine::Camera>();
        // Half the visible height, so the view is 8 units tall. Pip's y of -2 is 6 units below the
        // top edge, and with 100 pixels to a unit that is row 600.
        c->orthographicSize = 4;
        // Lit counts whatever is not black as drawn, so any brighter background would fill every
        // box.
        c->backgroundColor = engine::Color::Black();
        draw = &engine::DrawSystem::Install(*engine_);
        auto* o = scene().CreateObject("Pip");
        o->transform().setLocalPosition({0, -2, 0});  // the ground at pixel row 600
        pip = o->AddComponent<engine::SkeletonAnimation>();
        pip->skeletonData = "Skeletons/Pip";
        // A fatal failure in SetUp keeps the test body from running, so the tests use pip without
        // checking it.
        ASSERT_TRUE(pip->Initialize());
        catalogue = ShopCatalogue::Load();
    }
    // Puts a looping animation on track 0, jumps to the given time and renders, without letting
    // frames pass. It returns null when the animation is missing, so callers assert on the result.
    // The name matters only for the written file.
    std::shared_ptr<engine::Raster> Shot(const std::string& animation, const std::string& name, float time = 0) {
        auto entry = pip->SetAnimation(0, animation, true);
        EXPECT_NE(entry, nullptr) << animation;
        if (!entry) return nullptr;
        entry->SetTrackTime(time);
        // Applies the new track time to the bones at once; without it the picture would not be
        // sure to show the requested moment.
        pip->UpdatePose();
        auto shot = Screenshot(*draw);
        // An unset variable gives a null pointer and an empty one gives an empty string; both mean
        // that nothing is written.
        if (const char* dir = std::getenv("TAPSTORY_SHOP_SHOTS"); dir && *dir && shot) {
            std::filesystem::create_directories(dir);
            std::string error;
            EXPECT_TRUE(draw->Screenshot(std::string(dir) + "/" + name + ".png", &error)) << error;
        }
        return shot;
    }
    // Pixels that are not the black background inside a box.
    static int Lit(const engine::Raster& r, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const engine::Color c = r.PixelAt(x, y);
                // The limit is on the sum of the channels: 0.03 in each gives 0.09 and is not
                // counted, 0.04 in each gives 0.12 and is. Black outlines therefore do not count
                // as drawn.
                if (c.r + c.g + c.b > 0.1f) ++n;
            }
        return n;
    }
    // Near the ground, out beside where his feet reach even in a stride.
    static int Beside(const engine::Raster& r) { return Lit(r, 40, 540, 115, 600) + Lit(r, 285, 540, 360, 600); }
    engine::DrawSystem* draw = nullptr;
    engine::SkeletonAnimation* pip = nullptr;
    std::shared_ptr<const ShopCatalogue> catalogue;
};

TEST_F(ShopPicturesTest, EveryHatSitsOnTopOfTheHairAndEverySkinChangesTheShirt) {
    auto bare = Shot("idle", "Hat_Normal");
    ASSERT_TRUE(bare);
    // A box of 160 by 85 pixels just over the hair. Bare it may hold fewer than 50 lit pixels,
    // while a hat has to light more than 2500 of the 13600.
    const int above = Lit(*bare, 120, 150, 280, 235);
    EXPECT_LT(above, 50) << "nothing above the hair without a hat";
    // One point on the shirt in the starting skin; every other skin is compared with this same
    // pixel.
    const engine::Color shirt = bare->PixelAt(170, 430);
    for (const auto& d : catalogue->Items()) {
        SCOPED_TRACE(d->path);
        if (d->Type == ShopItemType::Hat) {
            if (d->AttachmentHatName.empty()) continue;
            // The slot holds one attachment at a time, so each hat replaces the one before and
            // needs no clearing in between.
            ASSERT_TRUE(pip->SetAttachment("hair-item", d->AttachmentHatName));
            auto shot = Shot("idle", "Hat_" + d->IdName());
            ASSERT_TRUE(shot);
            EXPECT_GT(Lit(*shot, 120, 150, 280, 235), 2500) << "the hat shows above the hair";
            EXPECT_LT(Lit(*shot, 0, 0, 400, 120), 50) << "and not far above it";
            EXPECT_EQ(Lit(*shot, 180, 330, 220, 360), Lit(*bare, 180, 330, 220, 360)) << "the eyes stay uncovered";
        } else if (d->SkinID != SkinType::Normal) {
            // The last hat would otherwise still be worn in the pictures of the skins.
            pip->SetAttachment("hair-item", "");
            ASSERT_TRUE(pip->SetSkin(d->AttachmentSkinName));
            auto shot = Shot("idle", "Skin_" + d->IdName());
            ASSERT_TRUE(shot);
            const engine::Color now = shot->PixelAt(170, 430);
            // The differences of the three channels are added up, so a change of 0.02 in each
            // gives 0.06 and passes, while 0.01 in each gives 0.03 and fails.
            EXPECT_GT(std::abs(now.r - shirt.r) + std::abs(now.g - shirt.g) + std::abs(now.b - shirt.b), 0.05f)
                << "the shirt takes the skin's colour";
            // Back to the plain skin, so that the next item is drawn on the same Pip as the bare
            // picture.
            ASSERT_TRUE(pip->SetSkin("skin-none"));
        }
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ShopPicturesTest, EveryVehicleStandsUnderHimAndOnFootNothingDoes) {
    for (const auto& d : catalogue->Vehicles()) {
        SCOPED_TRACE(d->path);
        for (const std::string& anim : {d->IdleAnim, d->MoveAnim}) {
            auto shot = Shot(anim, "Vehicle_" + d->IdName() + "_" + anim, 0.2f);
            ASSERT_TRUE(shot);
            // The two side boxes hold 4500 pixels each. On foot fewer than 100 of them may be lit
            // and with a vehicle more than 400 must be, which leaves a gap between the two
            // results.
            const int beside = Beside(*shot);
            if (d->VehicleID == VehicleType::Normal) {
                EXPECT_LT(beside, 100) << anim;
            } else {
                EXPECT_GT(beside, 400) << anim;
            }
        }
    }
    // Back to an animation without a vehicle: every one of them keys the vehicle slots empty.
    Shot(catalogue->Vehicles().back()->IdleAnim, "tmp");
    // The shot before this one exists only to leave a vehicle's pose behind. If the animation on
    // foot did not clear those slots, the vehicle would still show here.
    auto walk = Shot(catalogue->Vehicles().front()->IdleAnim, "tmp");
    ASSERT_TRUE(walk);
    EXPECT_LT(Beside(*walk), 100);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
