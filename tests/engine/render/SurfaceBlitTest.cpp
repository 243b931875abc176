// The software renderer's own pixel routines against plain float arithmetic,
// and the offscreen backend drawing still and moving pictures with them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SurfaceBlit.h"

namespace {

using engine::blit::AffineMap;
using engine::blit::Picture;
using engine::blit::Pixels;
using engine::blit::Tint;
using Rgba = std::array<int, 4>;

// A small RGBA32 buffer.
struct Image {
    int width, height;
    std::vector<std::uint8_t> bytes;
    Image(int w, int h, Rgba fill) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, fill);
    }
    void Set(int x, int y, Rgba c) {
        for (int i = 0; i < 4; ++i)
            bytes[(static_cast<std::size_t>(y) * width + x) * 4 + i] = static_cast<std::uint8_t>(c[i]);
    }
    Rgba At(int x, int y) const {
        Rgba c;
        for (int i = 0; i < 4; ++i) c[i] = bytes[(static_cast<std::size_t>(y) * width + x) * 4 + i];
        return c;
    }
    Pixels target() { return {bytes.data(), width * 4, width, height}; }
    Picture picture() const { return {bytes.data(), width * 4, 0, 0, width, height}; }
};

// Straight-alpha "over", as SDL blends: colour = s a + d (1 - a), alpha = a + da (1 - a).
Rgba Over(Rgba d, Rgba s, Tint t) {
    const double a = s[3] / 255.0 * t.a / 255.0;
    const double mod[3] = {t.r / 255.0, t.g / 255.0, t.b / 255.0};
    Rgba out;
    for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(std::lround(s[i] * mod[i] * a + d[i] * (1 - a)));
    out[3] = static_cast<int>(std::lround(a * 255 + d[3] * (1 - a)));
    return out;
}

::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 2) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3] << "), expected ("
                   << want[0] << ", " << want[1] << ", " << want[2] << ", " << want[3] << ")";
    return ::testing::AssertionSuccess();
}

TEST(SurfaceBlitTest, FillsAndCopiesBlendAsStraightAlphaOver) {
    struct Case {
        const char* what;
        Rgba under, colour;
        Tint tint;
    };
    const Case cases[] = {
        {"opaque replaces", {10, 20, 30, 255}, {200, 100, 50, 255}, {}},
        {"a dimmer: black at 60 %", {200, 180, 160, 255}, {0, 0, 0, 255}, {255, 255, 255, 153}},
        {"half-transparent white", {0, 0, 0, 255}, {255, 255, 255, 128}, {}},
        {"colour and alpha modulated", {50, 60, 70, 255}, {255, 200, 100, 200}, {128, 255, 64, 100}},
        {"over a transparent target", {0, 0, 0, 0}, {255, 0, 0, 128}, {}},
        {"fully transparent leaves it", {1, 2, 3, 255}, {255, 255, 255, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgba want = Over(c.under, c.colour, c.tint);

        Image filled(4, 3, c.under);
        const Tint colour{static_cast<std::uint8_t>(c.colour[0] * c.tint.r / 255),
                          static_cast<std::uint8_t>(c.colour[1] * c.tint.g / 255),
                          static_cast<std::uint8_t>(c.colour[2] * c.tint.b / 255),
                          static_cast<std::uint8_t>(std::lround(c.colour[3] * c.tint.a / 255.0))};
        engine::blit::FillRect(filled.target(), 1, 1, 3, 2, colour);
        EXPECT_TRUE(Near(filled.At(1, 1), want));
        EXPECT_TRUE(Near(filled.At(0, 1), c.under, 0)) << "outside the rectangle";

        Image copied(4, 3, c.under);
        const Image picture(2, 1, c.colour);
        engine::blit::Copy(copied.target(), picture.picture(), 1, 1, c.tint);
        EXPECT_TRUE(Near(copied.At(2, 1), want));
        EXPECT_TRUE(Near(copied.At(3, 1), c.under, 0)) << "outside the picture";
    }
}

TEST(SurfaceBlitTest, DrawingsPartlyOffTheTargetAreClippedToIt) {
    Image target(5, 5, {0, 0, 0, 255});
    const Image picture(4, 4, {255, 255, 255, 255});
    engine::blit::FillRect(target.target(), -10, -10, 2, 2, {255, 0, 0, 255});
    engine::blit::Copy(target.target(), picture.picture(), 3, 3, {});
    engine::blit::Copy(target.target(), picture.picture(), -100, 100, {});
    AffineMap map;
    map.originX = 10.5;  // every target pixel looks ten pixels past the picture's right edge
    engine::blit::DrawAffine(target.target(), picture.picture(), map, -20, -20, 20, 20, {});
    EXPECT_TRUE(Near(target.At(1, 1), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(target.At(4, 4), {255, 255, 255, 255}, 0));
    EXPECT_TRUE(Near(target.At(2, 2), {0, 0, 0, 255}, 0));
}

// A 3 x 2 picture with a different colour in every pixel.
Image Asymmetric() {
    Image p(3, 2, {0, 0, 0, 255});
    const Rgba colours[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                             {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    for (int i = 0; i < 6; ++i) p.Set(i % 3, i / 3, colours[i]);
    return p;
}

TEST(SurfaceBlitTest, AnAffineMapPlacesEveryPicturePixelWhereTheMapSays) {
    const Image p = Asymmetric();
    struct Case {
        const char* what;
        AffineMap map;
        // Target pixel -> picture pixel it must show.
        std::vector<std::array<int, 4>> probes;
    };
    // Each map puts picture pixel centres on target pixel centres, so every probe is exact.
    const Case cases[] = {
        {"one to one", {0.5, 0.5, 1, 0, 0, 1}, {{0, 0, 0, 0}, {2, 0, 2, 0}, {1, 1, 1, 1}}},
        {"moved by (2, 1)", {-1.5, -0.5, 1, 0, 0, 1}, {{2, 1, 0, 0}, {4, 2, 2, 1}}},
        {"mirrored left to right", {2.5, 0.5, -1, 0, 0, 1}, {{0, 0, 2, 0}, {2, 1, 0, 1}}},
        {"a quarter turn: picture x runs down the target, its y to the left",
         {0.5, 1.5, 0, -1, 1, 0},
         {{1, 0, 0, 0}, {1, 2, 2, 0}, {0, 0, 0, 1}, {0, 1, 1, 1}}},
        {"twice the size", {0.5, 0.5, 0.5, 0, 0, 0.5}, {{0, 0, 0, 0}, {2, 0, 1, 0}, {4, 2, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image target(8, 8, {0, 0, 0, 0});
        engine::blit::DrawAffine(target.target(), p.picture(), c.map, 0, 0, 8, 8, {});
        for (const auto& probe : c.probes) {
            EXPECT_TRUE(Near(target.At(probe[0], probe[1]), p.At(probe[2], probe[3]), 1))
                << "target (" << probe[0] << ", " << probe[1] << ")";
        }
    }
}

TEST(SurfaceBlitTest, AffineEdgesFadeIntoWhatLiesUnderWithoutDarkFringes) {
    // A white square with a transparent black border, sampled half a pixel off
    // the grid: the border pixels must blend towards white, never grey-black
    // over the green below.
    Image p(4, 4, {0, 0, 0, 0});
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) p.Set(x, y, {255, 255, 255, 255});
    Image target(6, 6, {0, 255, 0, 255});
    engine::blit::DrawAffine(target.target(), p.picture(), {0.0, 0.0, 1, 0, 0, 1}, 0, 0, 6, 6, {});
    const Rgba edge = target.At(1, 2);
    EXPECT_GT(edge[0], 60) << "some white";
    EXPECT_EQ(edge[0], edge[2]) << "white over green only: red and blue move together";
    EXPECT_GE(edge[1], 250) << "the green stays, nothing darkens it";
    EXPECT_TRUE(Near(target.At(5, 5), {0, 255, 0, 255}, 0)) << "nothing drawn off the picture";
}

// The offscreen backend: a picture drawn still is prepared once and copied;
// one drawn differently every frame is sampled as it is copied, and either
// way it lands where its quad is.
class SurfaceBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = engine::SdlRenderBackend::Offscreen(200, 200);
        ASSERT_NE(backend_, nullptr);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        const SDL_Rect right{20, 0, 20, 20};
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));  // left half red, right half blue
        raster_ = std::make_shared<engine::Raster>(s, "halves");
    }

    // The picture as a quad of `w` x `h` pixels about (100, 100), turned by `degrees`.
    void Draw(float w, float h, float degrees) {
        const float r = degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
        auto at = [&](float x, float y) { return engine::Vec2{100 + x * cs - y * sn, 100 + x * sn + y * cs}; };
        const engine::Color white{1, 1, 1, 1};
        std::vector<engine::Vertex> v = {{at(-w / 2, h / 2), white, {0, 1}},
                                         {at(w / 2, h / 2), white, {1, 1}},
                                         {at(w / 2, -h / 2), white, {1, 0}},
                                         {at(-w / 2, -h / 2), white, {0, 0}}};
        backend_->Clear(engine::Color::Black());
        backend_->DrawTriangles({raster_, nullptr}, v, {0, 1, 2, 0, 2, 3});
        backend_->CollectGarbage();
    }

    Rgba At(int x, int y) {
        SDL_Surface* s = backend_->surface();
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<engine::SdlRenderBackend> backend_;
    std::shared_ptr<engine::Raster> raster_;
};

TEST_F(SurfaceBackendTest, AStillPictureIsPreparedOnceAndAMovingOneNever) {
    for (int frame = 0; frame < 5; ++frame) Draw(80, 40, 0);
    EXPECT_EQ(backend_->preparations(), 1u) << "scaled once, then copied";
    EXPECT_TRUE(Near(At(70, 100), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(At(130, 100), {0, 0, 255, 255}, 0));

    const auto prepared = backend_->preparations();
    for (int frame = 0; frame < 10; ++frame) Draw(80 + frame, 40, frame * 9.0f);
    EXPECT_LE(backend_->preparations() - prepared, 1u) << "at most the first frame of the change";
    EXPECT_GE(backend_->sampledDraws(), 8u);
    // The last frame: turned 81 degrees, so the red half lies above the centre, the blue below.
    EXPECT_TRUE(Near(At(100 - 6, 100 - 30), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(Near(At(100 + 6, 100 + 30), {0, 0, 255, 255}, 8));
    EXPECT_TRUE(Near(At(100 - 40, 100), {0, 0, 0, 255}, 0)) << "nothing where it no longer is";
}

TEST_F(SurfaceBackendTest, MovingAndStillDrawingsOfOneSizeLookTheSame) {
    // Points of the picture in its own pixels from its centre, inside each
    // half and just outside, turned by 30 degrees as it is drawn.
    const float points[][2] = {{-15, 0}, {15, 0}, {-25, 8}, {25, -8}, {0, 22}, {-36, 0}};
    auto probe = [&] {
        std::vector<Rgba> seen;
        const float r = 30 * 3.14159265f / 180.0f;
        for (const auto& p : points)
            seen.push_back(At(static_cast<int>(100 + p[0] * std::cos(r) - p[1] * std::sin(r)),
                              static_cast<int>(100 + p[0] * std::sin(r) + p[1] * std::cos(r))));
        return seen;
    };
    for (int frame = 0; frame < 3; ++frame) Draw(60, 30, 30);
    ASSERT_EQ(backend_->preparations(), 1u);
    const std::vector<Rgba> still = probe();  // copied from the picture prepared for it
    const auto sampled = backend_->sampledDraws();
    Draw(62, 30, 32);
    Draw(61, 30, 31);
    Draw(60, 30, 30);  // changed in each of the frames before: sampled, not prepared
    ASSERT_EQ(backend_->sampledDraws() - sampled, 3u);
    ASSERT_EQ(backend_->preparations(), 1u);
    const std::vector<Rgba> moving = probe();
    const Rgba expected[] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255},
                             {0, 0, 255, 255}, {0, 0, 0, 255},   {0, 0, 0, 255}};
    for (std::size_t i = 0; i < still.size(); ++i) {
        EXPECT_TRUE(Near(still[i], expected[i], 8)) << "still, point " << i;
        EXPECT_TRUE(Near(moving[i], expected[i], 8)) << "moving, point " << i;
    }
}

}  // namespace
