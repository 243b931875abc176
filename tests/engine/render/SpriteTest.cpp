// Sprites: native sizes known without drawing, SVG size buckets, PNGs, and
// templates that name sprites by path.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/BuildPaths.h"

namespace {

// Checks sprites from the bottom up: two plain functions that need no engine, then whole sprites
// loaded by path, rasterised and finally named by templates. The fixture tests ask a sprite for a
// picture with RasterFor and watch the class-wide counters, rasterisations and cachedBytes, to
// tell a cached picture from a newly made one. Sprites, cache budget and counters are shared by
// the process, so the tests compare against a reading taken beforehand. A test that changes the
// budget has to put a large one back itself.
class SpriteTest : public testsupport::RenderTest {};

// Sizes come out in pixels, so points are converted at 4/3: 90pt by 45pt gives 120 by 60.
// Percentages carry no size and give way to the viewBox. With one side missing, the viewBox
// supplies the shape: width 300 over a 100 by 50 box gives height 150, and height 30 gives width
// 60. Tags inside comments, attributes that merely end in width or height, and an unclosed root
// tag do not count.
TEST(SvgSize, ReadFromTheRootElement) {
    struct Case {
        const char* svg;
        bool ok;
        float w, h;
    } cases[] = {
        {R"(<svg width="120" height="80">)", true, 120, 80},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120px" height='80px'>)", true, 120, 80},
        {R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> --><svg viewBox="0 0 64 32">)", true, 64, 32},
        {R"(<svg viewBox="10,10,200,100" width="100%" height="100%">)", true, 200, 100},
        {R"(<svg width="90pt" height="45pt">)", true, 120, 60},
        {R"(<svg width="300" viewBox="0 0 100 50">)", true, 300, 150},
        {R"(<svg height="30" viewBox="0 0 100 50">)", true, 60, 30},
        {"<svg\n  width = \"48\"\n  height = \"24\"\n>", true, 48, 24},
        {R"(<svg stroke-width="3" data-height="9" width="10" height="20">)", true, 10, 20},
        {R"(<svg>)", false, 0, 0},
        {R"(<svg width="-5" height="10">)", false, 0, 0},
        {R"(<svgx width="5" height="10">)", false, 0, 0},
        {"not svg at all", false, 0, 0},
        {R"(<svg width="5" height="10")", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        // Starts at a size no good case expects, so a parser that returns true without writing the
        // size is caught.
        engine::Vec2 size{-1, -1};
        EXPECT_EQ(engine::Sprite::ParseSvgSize(c.svg, size), c.ok);
        if (!c.ok) continue;
        EXPECT_NEAR(size.x, c.w, 0.01);
        EXPECT_NEAR(size.y, c.h, 0.01);
    }
}

TEST(SvgSize, BucketsAreAtMostNinePercentLargerAndStable) {
    int previous = 0;
    // Growing by 1.3 % a step visits small sizes closely and still gets past the 4096 ceiling in
    // several hundred steps.
    for (float px = 1; px < 5000; px *= 1.013f) {
        const int b = engine::Sprite::BucketFor(px);
        EXPECT_GE(b, previous);
        previous = b;
        if (px <= 4096) {
            // A bucket may not be smaller than the size asked for, or the picture would be blown
            // up and blurred. The floor and the + 1 leave room for whole pixels: for a size of 100
            // anything from 100 to 110 passes.
            EXPECT_GE(static_cast<float>(b), std::floor(px)) << px;
            EXPECT_LE(static_cast<float>(b), px * 1.0906f + 1) << px;
        } else {
            EXPECT_EQ(b, 4096);
        }
    }
    // Neighbouring sizes share a bucket, so a sprite that grows by a pixel can reuse its picture.
    EXPECT_EQ(engine::Sprite::BucketFor(200), engine::Sprite::BucketFor(201));
    EXPECT_EQ(engine::Sprite::BucketFor(0), 1);
    // Zero and NaN both end at the smallest bucket, so a degenerate size still yields a usable
    // number.
    EXPECT_EQ(engine::Sprite::BucketFor(std::nanf("")), 1);
}

TEST_F(SpriteTest, NativeSizeIsKnownWithoutDrawingForSvgAndPng) {
    // Read before loading, so that the comparison below shows neither the load nor the size
    // queries rasterised anything.
    const auto svg = engine::Sprite::rasterisations();
    auto halves = engine::Sprite::Load("Sprites/Test/halves");
    EXPECT_EQ(halves->kind(), engine::Sprite::Kind::Svg);
    EXPECT_EQ(halves->nativeSize(), (engine::Vec2{200, 100}));
    // 100 pixels make one world unit here, so 200 by 100 pixels become 2 by 1.
    EXPECT_EQ(halves->worldSize(), (engine::Vec2{2, 1}));
    EXPECT_EQ(engine::Sprite::rasterisations(), svg);
    EXPECT_EQ(engine::Sprite::Load("Sprites/Test/halves"), halves) << "one sprite per path";

    // A PNG among the resources, found by the same path style.
    const std::string dir = TempDir();
    std::filesystem::create_directories(dir + "/Sprites");
    // Unequal sides reveal a swapped width and height, and the three different channel values
    // reveal a swapped byte order.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir + "/Sprites/patch.png").c_str()), 0);
    SDL_FreeSurface(s);
    // The temporary folder joins the fixtures as a resource root, so "Sprites/patch" resolves to
    // the file just saved, without its extension.
    engine::Resources::Configure({dir, TAPSTORY_TEST_FIXTURES}, engine::Resources::DefaultAssetsDir());
    auto png = engine::Sprite::Load("Sprites/patch");
    EXPECT_EQ(png->kind(), engine::Sprite::Kind::Png);
    EXPECT_EQ(png->nativeSize(), (engine::Vec2{30, 20}));
    // Asks for ten times the native size; an SVG would be rasterised anew for this, the PNG stays
    // 30 wide.
    auto raster = png->RasterFor(300, 200);
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->width(), 30) << "a PNG is drawn from its one picture";
    EXPECT_TRUE(testsupport::ColourNear(raster->PixelAt(5, 5), 10, 200, 30));
}

TEST_F(SpriteTest, SvgIsRasterisedAtTheDrawnSizeKeepingItsShape) {
    auto halves = engine::Sprite::Load("Sprites/Test/halves");
    auto small = halves->RasterFor(100, 50);
    ASSERT_TRUE(small);
    EXPECT_NEAR(small->width(), engine::Sprite::BucketFor(100), 1);
    EXPECT_NEAR(small->height(), small->width() / 2.0, 1);
    // Stretched drawing asks for the larger scale; the backend stretches the other way.
    auto stretched = halves->RasterFor(100, 300);
    // The native size is 200 by 100, so 100 by 300 means scales of 0.5 and 3. The larger wins: the
    // width goes to the bucket for 600 and the height is half of that.
    EXPECT_NEAR(stretched->height(), engine::Sprite::BucketFor(600) / 2, 1);
    // Both probes sit five pixels in from a side at mid-height, clear of the antialiased border
    // and of the seam between the halves.
    EXPECT_TRUE(testsupport::ColourNear(small->PixelAt(5, small->height() / 2), 255, 0, 0));
    EXPECT_TRUE(testsupport::ColourNear(small->PixelAt(small->width() - 5, small->height() / 2), 0, 0, 255));
}

TEST_F(SpriteTest, PicturesUsedLongestAgoGoFirstPastTheCacheBudget) {
    const std::size_t base = engine::Sprite::cachedBytes();
    auto red = engine::Sprite::Load("Sprites/Test/red");
    auto blue = engine::Sprite::Load("Sprites/Test/blue");
    auto green = engine::Sprite::Load("Sprites/Test/green");
    const int side = engine::Sprite::BucketFor(100);
    // Each picture is square with four bytes to a pixel, which lets the test state the budget in
    // whole pictures.
    const std::size_t one = static_cast<std::size_t>(side) * side * 4;
    red->RasterFor(100, 100);
    blue->RasterFor(100, 100);
    EXPECT_EQ(engine::Sprite::cachedBytes(), base + 2 * one);
    red->RasterFor(100, 100);  // red is now the more recent
    // Room for exactly two pictures, so a third has to push one out.
    engine::Sprite::SetCacheBudget(base + 2 * one);
    const auto before = engine::Sprite::rasterisations();
    green->RasterFor(100, 100);  // over budget: blue goes
    EXPECT_EQ(engine::Sprite::cachedBytes(), base + 2 * one);
    // Red has to be asked for before blue: making blue again evicts another picture, and the order
    // of use decides which.
    red->RasterFor(100, 100);
    EXPECT_EQ(engine::Sprite::rasterisations(), before + 1) << "red was kept";
    blue->RasterFor(100, 100);
    EXPECT_EQ(engine::Sprite::rasterisations(), before + 2) << "blue was dropped and is made again";
    // The budget outlives the test; left at two pictures it would make later tests rasterise again
    // unexpectedly.
    engine::Sprite::SetCacheBudget(256u << 20);
    engine::Sprite::ClearCache();
    // The handles keep the sprites alive after the cache is cleared, so they are dropped before
    // the final count.
    red.reset();
    blue.reset();
    green.reset();
    EXPECT_EQ(engine::Sprite::cachedBytes(), base) << "freed sprites give their bytes back";
}

TEST_F(SpriteTest, BrokenSvgWarnsOnceAndDrawsNothing) {
    // The root has neither size nor viewBox, and the size of the rect inside must not be taken for
    // it.
    auto none = engine::Sprite::FromSvg("Sprites/Sizeless", "<svg><rect width='5' height='5'/></svg>");
    EXPECT_TRUE(none->missing());
    EXPECT_EQ(none->RasterFor(10, 10), nullptr);
    // Counted after RasterFor, so asking a broken sprite for a picture adds no second warning.
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 1u);
    EXPECT_NE(engine::Log::All().back().text.find("Sprites/Sizeless"), std::string::npos);
}

TEST_F(SpriteTest, TemplatesNameSpritesByPathAndAMissingOneStillLoads) {
    auto json = engine::Json::parse(R"({
        "name": "Root",
        "children": [
          { "name": "A", "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/Test/red", "flipY": true,
                                            "color": "#ff000080", "order": 4 } ] },
          { "name": "B", "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/Test/absent" } ] },
          { "name": "C", "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/Test/halves",
                                            "pixelsPerUnit": 50 } ] }
        ] })");
    std::string error;
    auto root = engine::Templates::BuildFromJson(json, "inline.json", &error);
    ASSERT_TRUE(root) << error;
    auto* a = root->FindChild("A")->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(a->sprite);
    EXPECT_EQ(a->sprite->name(), "Sprites/Test/red");
    EXPECT_EQ(a->sortingOrder, 4);
    EXPECT_TRUE(a->flipY);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.5.
    EXPECT_NEAR(a->color.a, 128 / 255.0f, 1e-4);
    EXPECT_EQ(a->size(), (engine::Vec2{1, 1}));
    // The field reads back as the path (the automation driver's `get` shows it).
    const engine::FieldInfo* f = engine::TypeRegistry::FindFor(*a)->FindField("sprite");
    EXPECT_EQ(f->write(a), "Sprites/Test/red");

    auto* b = root->FindChild("B")->GetComponent<engine::SpriteRenderer>();
    // The renderer holds a sprite marked missing rather than a null pointer, so its size can still
    // be asked for and is zero.
    EXPECT_TRUE(b->sprite->missing());
    EXPECT_EQ(b->size(), (engine::Vec2{0, 0}));
    EXPECT_NE(engine::Log::All().back().text.find("Sprites/Test/absent"), std::string::npos);

    // Unlike a path that leads nowhere, a value of the wrong type or a path that climbs out of the
    // resources fails the whole template, and the error points at the field.
    for (const char* bad :
         {R"({"type": "SpriteRenderer", "sprite": 3})", R"({"type": "SpriteRenderer", "sprite": "../outside"})"}) {
        auto j = engine::Json::parse(std::string(R"({"name": "R", "components": [)") + bad + "]}");
        EXPECT_FALSE(engine::Templates::BuildFromJson(j, "bad.json", &error)) << bad;
        EXPECT_NE(error.find("/components/0/sprite"), std::string::npos) << error;
    }
}

}  // namespace
