// The software renderer's picture of a known scene, pixel by pixel.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Camera.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRasteriser.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

// Builds small scenes, draws them with the software renderer on a 400 x 800 screen and checks the
// result. Most tests go the whole way: scene objects, an installed DrawSystem, a PNG in a
// temporary folder, and that PNG read back for single pixels to be compared. The caching test
// calls Render directly and watches the counters of rasterised, uploaded and prepared pictures
// instead. The fixture empties the sprite and render texture caches before each test, so pictures
// left by one test do not serve the next.
class ScreenshotTest : public testsupport::RenderTest {};

// One pixel to look up and the colour wanted there, in bytes from 0 to 255. Each channel may be
// off by 6, ColourNear's default, so probes sit a few pixels away from edges where colours blend.
struct Probe {
    const char* what;
    int x, y;  // pixels from the top left
    int r, g, b;
};

TEST_F(ScreenshotTest, FixtureSceneHasTheExpectedColoursWhereExpected) {
    ASSERT_NE(engine::Templates::Instantiate(scene(), "Fixtures/Render/Picture"), nullptr);
    auto& draw = engine::DrawSystem::Install(*engine_);
    Frame();
    auto shot = Screenshot(draw);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 400);
    ASSERT_EQ(shot->height(), 800);

    // Probes come in pairs that only the right geometry satisfies. The red sprite spans x 50 to
    // 150, so 53 is inside and 46 outside. For a 100 px square turned 45 degrees the corners lie
    // about 70 px from the centre: 262 is 62 px along the diagonal and still green, while (245,
    // 355) is 45 px off both ways, inside an unturned square but outside the turned one. White at
    // half alpha over 0x20 gives about 128 + 16, within reach of 143.
    const Probe probes[] = {
        {"background", 5, 5, 0x20, 0x20, 0x20},
        {"red sprite centre", 100, 200, 255, 0, 0},
        {"red sprite is 100 px wide: inside its edge", 53, 200, 255, 0, 0},
        {"red sprite is 100 px wide: outside its edge", 46, 200, 0x20, 0x20, 0x20},
        {"higher sortingOrder on top though earlier in the scene", 320, 200, 0, 0, 255},
        {"the lower one shows where it is alone", 370, 200, 255, 0, 0},
        {"rotated square: centre", 200, 400, 0, 255, 0},
        {"rotated square: along its diagonal", 262, 400, 0, 255, 0},
        {"rotated square: where an unrotated one would be", 245, 355, 0x20, 0x20, 0x20},
        {"flipX: the right half shows on the left", 150, 80, 0, 0, 255},
        {"flipX: the left half shows on the right", 250, 80, 255, 0, 0},
        {"half alpha white over the background", 70, 650, 143, 143, 143},
        {"white tinted cyan", 330, 650, 0, 255, 255},
        {"line", 200, 500, 255, 255, 0},
        {"line is 10 px wide", 200, 504, 255, 255, 0},
        {"beside the line", 200, 512, 0x20, 0x20, 0x20},
    };
    // EXPECT rather than ASSERT, so one run reports every wrong probe by its name.
    for (const Probe& p : probes)
        EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(p.x, p.y), p.r, p.g, p.b)) << p.what;

    // The label: white text centred at y 740, 50 px tall; nothing of it far to the side.
    int lit = 0, litOutside = 0;
    // Columns 40 to 99 and 300 to 359 count for neither total, which leaves room for a somewhat
    // wider label. Only the outer 40 columns on each side must stay free of white.
    for (int y = 700; y < 780; ++y)
        for (int x = 0; x < 400; ++x) {
            // Red and blue are enough to pick out white: cyan has no red, yellow no blue, and the
            // half-alpha white reaches only about 0.56.
            const bool white = shot->PixelAt(x, y).r > 0.8f && shot->PixelAt(x, y).b > 0.8f;
            if (!white) continue;
            if (x >= 100 && x < 300)
                ++lit;
            else if (x < 40 || x >= 360)
                ++litOutside;
        }
    EXPECT_GT(lit, 500) << "the label is drawn";
    // Half of the 200 x 80 area is 8000 pixels; a filled block of that size would light 16000.
    EXPECT_LT(lit, 200 * 80 / 2) << "the label is text, not a block";
    EXPECT_EQ(litOutside, 0);
}

TEST_F(ScreenshotTest, AnUnchangedFrameRasterisesNothingAndSmallScaleChangesReuseThePicture) {
    ASSERT_NE(engine::Templates::Instantiate(scene(), "Fixtures/Render/Picture"), nullptr);
    auto& draw = engine::DrawSystem::Install(*engine_);
    auto* backend = draw.SoftwareBackend();
    ASSERT_NE(backend, nullptr);
    // The first draw fills the caches, so the counts read after it are the baseline for everything
    // below.
    draw.Render(*backend);
    const auto svg = engine::Sprite::rasterisations();
    const auto text = engine::TextRasteriser::Get().rasterisations();
    const auto textures = backend->textureCount();
    const auto prepared = backend->preparations();

    Frame();
    draw.Render(*backend);
    EXPECT_EQ(engine::Sprite::rasterisations(), svg);
    EXPECT_EQ(engine::TextRasteriser::Get().rasterisations(), text);
    EXPECT_EQ(backend->textureCount(), textures) << "nothing uploaded again";
    EXPECT_EQ(backend->preparations(), prepared) << "nothing scaled or rotated again";

    engine::SceneObject* red = scene().Find("Picture/Red");
    ASSERT_NE(red, nullptr);
    // Red grows from 100 to 102 px, a change small enough to scale the existing picture.
    red->transform().setLocalScale({1.02f, 1.02f, 1});
    draw.Render(*backend);
    EXPECT_EQ(engine::Sprite::rasterisations(), svg) << "2 % larger stays in the same size bucket";

    red->transform().setLocalScale({2, 2, 1});
    draw.Render(*backend);
    EXPECT_EQ(engine::Sprite::rasterisations(), svg + 1) << "twice the size is drawn sharp";
    // Both sizes must be held at once. A cache that kept just the latest picture per sprite would
    // count a second rasterisation here.
    red->transform().setLocalScale({1, 1, 1});
    draw.Render(*backend);
    EXPECT_EQ(engine::Sprite::rasterisations(), svg + 1) << "the first size is still cached";
}

TEST_F(ScreenshotTest, ASceneWithoutCameraGivesABlackFrameAndOneWarning) {
    auto& draw = engine::DrawSystem::Install(*engine_);
    auto shot = Screenshot(draw);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(200, 400), 0, 0, 0));
    // The second shot matters only for the log: the missing camera is reported once, not once per
    // frame.
    Screenshot(draw);
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 1u);
}

TEST_F(ScreenshotTest, RenderTexturesShowWhatACameraDrewAndWhatAVideoSet) {
    auto make = [&](const char* name, engine::Vec3 p) {
        auto* o = scene().CreateObject(name);
        o->transform().setLocalPosition(p);
        return o;
    };
    auto* main = make("Main", {0, 0, -10});
    main->setTag("MainCamera");
    // Half the view's height is 4 units, so 8 units fill 800 px and one unit is 100 px. World x -1
    // lands on pixel 100 and x 1 on pixel 300.
    main->AddComponent<engine::Camera>()->orthographicSize = 4;
    main->GetComponent<engine::Camera>()->backgroundColor = engine::Color::Black();
    // A second camera far away looks at a blue square and draws it into a texture.
    auto cameraTexture = engine::RenderTexture::Create(100, 100, "Feed");
    // The main camera sees x from -2 to 2, so the blue square at x 100 can reach the screenshot
    // only through the texture.
    auto* far = make("Far", {100, 0, -10});
    far->AddComponent<engine::Camera>()->orthographicSize = 0.25f;
    far->AddComponent<engine::CameraTarget>()->texture = cameraTexture;
    make("Blue", {100, 0, 0})->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::Sprite::Load("Sprites/Test/blue");
    auto* feed = make("Feed", {-1, 0, 0})->AddComponent<engine::SpriteRenderer>();
    feed->texture = cameraTexture;
    // A video sets its frame's pixels.
    auto video = engine::RenderTexture::Create(4, 4, "Video");
    std::vector<std::uint8_t> green(4 * 4 * 4);
    // Four bytes per pixel: green and alpha are set to 255, red and blue stay zero.
    for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    // 16 is the length of a row in bytes, 4 pixels of 4 bytes.
    video->SetPixels(green.data(), 16);
    auto* screen = make("Screen", {1, 0, 0})->AddComponent<engine::SpriteRenderer>();
    screen->texture = video;
    screen->transform().setLocalScale({25, 25, 1});  // 4 pixels at 100 per unit, shown 100 pixels wide

    auto& draw = engine::DrawSystem::Install(*engine_);
    auto shot = Screenshot(draw);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(100, 400), 0, 0, 255)) << "the far camera's picture";
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(300, 400), 0, 255, 0)) << "the video's frame";
    // The gap between the two sprites, which end at x 150 and begin at x 250, shows the main
    // camera's black.
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(200, 400), 0, 0, 0));
}

TEST_F(ScreenshotTest, AnUnwritablePathFailsWithAReason) {
    auto& draw = engine::DrawSystem::Install(*engine_);
    // A regular file stands where the path needs a folder, so the write fails whatever permissions
    // the test runs with.
    const std::string blocker = TempDir() + "/file";
    { std::ofstream(blocker) << "x"; }
    std::string error;
    EXPECT_FALSE(draw.Screenshot(blocker + "/shot.png", &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
}

}  // namespace
