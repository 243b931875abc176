// Screenshots' PNG writer: what it writes reads back pixel for pixel (alpha
// and edges between very different neighbours included), and what it cannot
// write is an error, not a file.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/PngFile.h"
#include "tests/support/Process.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

TEST(PngFileTest, WhatIsWrittenReadsBackPixelForPixel) {
    const std::string dir = testsupport::MakeTempDir("tapstory-png");
    // Odd sizes, a gradient, hard edges and every alpha; and flat art: long
    // runs of one colour and rows that repeat the one above, in blocks that
    // start and end mid-row.
    struct Case {
        int w, h;
        bool flat;
    };
    for (auto [w, h, flat] : {Case{1, 1, false}, Case{7, 3, false}, Case{257, 64, false}, Case{300, 40, true}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << (flat ? " flat" : ""));
        Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(s);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                if (flat) {
                    const int block = (x / 90 + y / 13) % 3;
                    const Uint8 c[3][4] = {{250, 240, 230, 255}, {20, 90, 200, 255}, {255, 0, 0, (Uint8)(y * 6)}};
                    std::memcpy(row + x * 4, c[block], 4);
                    continue;
                }
                row[x * 4 + 0] = static_cast<Uint8>(x * 37 + y);
                row[x * 4 + 1] = static_cast<Uint8>((x % 2) ? 255 : 0);
                row[x * 4 + 2] = static_cast<Uint8>(y * 91);
                row[x * 4 + 3] = static_cast<Uint8>(x + y * w);
            }
        }
        const auto file = std::filesystem::path(dir) / "shot.png";
        std::string error;
        ASSERT_TRUE(engine::WritePng(*s, file, &error)) << error;
        Surface back(IMG_Load(file.c_str()));
        ASSERT_TRUE(back) << IMG_GetError();
        Surface read(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
        ASSERT_TRUE(read);
        ASSERT_EQ(read->w, w);
        ASSERT_EQ(read->h, h);
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<Uint8*>(read->pixels) + y * read->pitch,
                                  static_cast<Uint8*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(w) * 4),
                      0)
                << "row " << y;
    }
    std::filesystem::remove_all(dir);
}

TEST(PngFileTest, FlatArtPacksSmall) {
    // A screen of a few flat colours: runs and repeated rows, a small fraction of the raw pixels.
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 250, 240, 230, 255));
    const SDL_Rect card{60, 280, 960, 1400};
    SDL_FillRect(s.get(), &card, SDL_MapRGBA(s->format, 20, 90, 200, 255));
    std::vector<unsigned char> png;
    std::string error;
    ASSERT_TRUE(engine::EncodePng(*s, png, &error)) << error;
    EXPECT_LT(png.size(), 1080u * 1920 * 4 / 100);
}

TEST(PngFileTest, AFileThatCannotBeWrittenOrAnotherFormatIsAnError) {
    Surface rgba(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    std::string error;
    EXPECT_FALSE(engine::WritePng(*rgba, "/nonexistent-folder/shot.png", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    Surface rgb(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24));
    error.clear();
    EXPECT_FALSE(engine::WritePng(*rgb, "/tmp/never.png", &error));
    EXPECT_FALSE(error.empty());
}
