// Rasterised SVGs kept between runs: a kept picture comes back pixel for
// pixel without rasterising, and an entry that is damaged, cut short or made
// from another picture is never used: it is logged, deleted and the picture
// rasterised again, right.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/Sprite.h"
#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;

// Half red, half blue, 200 x 100.
const std::string kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
    R"(<rect width="100" height="100" fill="#f00"/><rect x="100" width="100" height="100" fill="#00f"/></svg>)";

class RasterDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::Clear();
        dir_ = testsupport::MakeTempDir("tapstory-raster-cache");
        engine::RasterDiskCache::SetFolder(dir_);
    }
    void TearDown() override {
        engine::RasterDiskCache::SetFolder({});
        fs::remove_all(dir_);
    }

    // A fresh sprite of the SVG drawn at 200 x 100: what it shows, and whether it was rasterised for it.
    std::vector<std::uint8_t> Draw(bool* rasterised = nullptr) {
        auto sprite = engine::Sprite::FromSvg("Sprites/halves", kSvg);
        const auto before = engine::Sprite::rasterisations();
        auto raster = sprite->RasterFor(200, 100);
        if (rasterised) *rasterised = engine::Sprite::rasterisations() != before;
        std::vector<std::uint8_t> pixels;
        if (!raster) return pixels;
        const SDL_Surface* s = raster->surface();
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
            pixels.insert(pixels.end(), row, row + s->w * 4);
        }
        return pixels;
    }

    std::vector<fs::path> Entries() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
        return out;
    }

    static bool Warned(const std::string& words) {
        for (const auto& line : engine::Log::All())
            if (line.level == engine::LogLevel::Warning && line.text.find(words) != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
};

TEST_F(RasterDiskCacheTest, AKeptPictureComesBackAsItWasWithoutRasterising) {
    bool rasterised = false;
    const auto first = Draw(&rasterised);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(rasterised);
    ASSERT_EQ(Entries().size(), 1u);

    const auto again = Draw(&rasterised);
    EXPECT_FALSE(rasterised) << "read from the cache";
    EXPECT_EQ(again, first);
    EXPECT_TRUE(engine::Log::All().empty());
}

TEST_F(RasterDiskCacheTest, ABadEntryIsLoggedDeletedAndThePictureRasterisedAgain) {
    struct Case {
        const char* what;
        const char* logged;
        std::function<void(std::vector<char>&)> spoil;
    };
    const Case cases[] = {
        {"a pixel changed", "is damaged", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x40; }},
        {"cut short", "is cut short",
         [](std::vector<char>& b) { b.erase(b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2), b.end()); }},
        {"bytes after the pixels", "is damaged", [](std::vector<char>& b) { b.push_back(0); }},
        {"not an entry at all", "is not a picture", [](std::vector<char>& b) { std::memset(b.data(), 'x', 16); }},
        // The header's SVG length sits after magic, format and five sizes: another picture under this name.
        {"made from another SVG", "another picture", [](std::vector<char>& b) { b[8 + 4 * 6 + 8] ^= 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::Clear();
        for (const auto& e : Entries()) fs::remove(e);
        const auto right = Draw();
        ASSERT_EQ(Entries().size(), 1u);
        const fs::path entry = Entries().front();
        std::vector<char> bytes;
        {
            std::ifstream in(entry, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.spoil(bytes);
        {
            std::ofstream out(entry, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        bool rasterised = false;
        EXPECT_EQ(Draw(&rasterised), right) << "never drawn wrong";
        EXPECT_TRUE(rasterised);
        EXPECT_TRUE(Warned(c.logged));
        // The bad entry went; the one written in its place is good again.
        bool again = true;
        EXPECT_EQ(Draw(&again), right);
        EXPECT_FALSE(again);
    }
}

TEST_F(RasterDiskCacheTest, PastItsBudgetTheOldestEntriesGo) {
    // Three sizes of about 90, 130 and 180 KB through a 200 KB budget: each
    // new one pushes the one before out.
    const std::uintmax_t budget = 200'000;
    engine::RasterDiskCache::SetFolder(dir_, budget);
    auto sprite = engine::Sprite::FromSvg("Sprites/halves", kSvg);
    for (float scale : {1.0f, 1.2f, 1.45f}) sprite->RasterFor(200 * scale, 100 * scale);
    std::uintmax_t total = 0;
    for (const auto& e : Entries()) total += fs::file_size(e);
    EXPECT_LE(total, budget);
    ASSERT_EQ(Entries().size(), 1u);
    const int newest = engine::Sprite::BucketFor(200 * 1.45f);
    EXPECT_NE(Entries().front().filename().string().find("-" + std::to_string(newest) + "x"), std::string::npos)
        << Entries().front() << ": the newest is kept";
}

TEST_F(RasterDiskCacheTest, AFolderThatCannotBeWrittenCostsOnlyALogLine) {
    engine::RasterDiskCache::SetFolder("/proc/tapstory-no-such-folder");
    bool rasterised = false;
    EXPECT_FALSE(Draw(&rasterised).empty());
    EXPECT_TRUE(rasterised);
    EXPECT_TRUE(Warned("Cannot keep rasterised pictures"));
}

}  // namespace
