// Skeletons in the software renderer's picture: attachments placed by their
// bones, in draw order, mirrored and faded as the file says, sorted among sprites.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

// Places a skeleton named Skeletons/Blocks before a camera and checks its attachments by pixel
// colour. SetUp builds the camera, the draw system and the player; a test then changes the player
// or adds a sprite, runs Frame() and takes a Screenshot, in that order for each picture. The
// probes rely on the camera set here, so another orthographic size would move every expected
// pixel.
class SkeletonDrawingTest : public testsupport::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        auto* cam = scene().CreateObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 0, -10});
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = 4;  // 100 px per unit; world (0, 0) is pixel (200, 400)
        c->backgroundColor = engine::Color::Black();
        draw = &engine::DrawSystem::Install(*engine_);
        auto* o = scene().CreateObject("Blocks");
        player = o->AddComponent<engine::SkeletonAnimation>();
        player->skeletonData = "Skeletons/Blocks";
        // Above the green sprite's sorting order of 1, until a test lowers it to 0.
        player->order = 2;
    }
    // Both pointers are filled by SetUp before a test body runs and are not deleted here.
    engine::DrawSystem* draw = nullptr;
    engine::SkeletonAnimation* player = nullptr;
};

struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
};

TEST_F(SkeletonDrawingTest, AttachmentsLandWhereTheirBonesPutThemInDrawOrder) {
    auto* green = scene().CreateObject("Green");
    green->transform().setLocalPosition({1, 0, 0});  // x 0.5 to 1.5, under the front square's right half
    auto* sprite = green->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::Load("Sprites/Test/green");
    sprite->sortingOrder = 1;
    Frame();
    auto shot = Screenshot(*draw);
    ASSERT_TRUE(shot);
    // Pixels turn into world places by taking off (200, 400) and dividing by 100, with y upwards.
    // Pixel x 275 is world 0.75, where the front square and the green sprite overlap, so the
    // colour tells which is on top; 325 is world 1.25, where green stands alone.
    const Probe probes[] = {
        {"the back square", 175, 400, 255, 0, 0},
        {"the front square over the back one", 225, 410, 0, 0, 255},
        {"the skeleton over a sprite of lower order", 275, 410, 0, 0, 255},
        {"the sprite where the skeleton is not", 325, 410, 0, 255, 0},
        {"turned arm: its first half runs up", 300, 350, 255, 0, 0},
        {"turned arm: its second half above", 300, 250, 0, 0, 255},
        {"turned arm: not where an unturned one would lie", 350, 390, 0, 0, 0},
        {"mirrored: the right half on the left", 25, 600, 0, 0, 255},
        {"mirrored: the left half on the right", 75, 600, 255, 0, 0},
        {"a slot of alpha zero draws nothing", 200, 200, 0, 0, 0},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(p.x, p.y), p.r, p.g, p.b)) << p.what;

    // Below the sprite's 1 now, so the same pixel (275, 410) that was blue has to turn green.
    player->order = 0;
    Frame();
    shot = Screenshot(*draw);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(275, 410), 0, 255, 0)) << "a lower order goes under the sprite";

    // The skeleton's space is its object's.
    player->transform().setLocalPosition({0, -1, 0});
    Frame();
    shot = Screenshot(*draw);
    ASSERT_TRUE(shot);
    // One unit down is 100 px down, so what stood at y 400 is now found at y 500. The black pixel
    // after it shows that the whole skeleton moved, not just a copy of one part.
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(225, 500), 0, 0, 255)) << "the front square moved down";
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(175, 400), 0, 0, 0)) << "nothing left where it was";
    // Covers all three pictures: an attachment or image that could not be loaded with a warning
    // would show up here.
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 0u);
}

TEST_F(SkeletonDrawingTest, AFadedOrDisabledSkeletonDrawsNothing) {
    player->SetAlpha(0);
    Frame();
    auto shot = Screenshot(*draw);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(175, 400), 0, 0, 0)) << "faded out";
    player->SetAlpha(1);
    player->setEnabled(false);
    Frame();
    shot = Screenshot(*draw);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(175, 400), 0, 0, 0)) << "disabled";
    // Showing the skeleton again proves that the two black results came from the alpha and the
    // disabled state, not from a picture that was empty anyway.
    player->setEnabled(true);
    Frame();
    shot = Screenshot(*draw);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(175, 400), 255, 0, 0)) << "shown again";
}

}  // namespace
