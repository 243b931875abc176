#pragma once
// An engine with drawing installed, a 400 x 800 screen, and the caches of
// sprites, text and render textures emptied.
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"

namespace testsupport {

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Sprite::ClearCache();
        engine::RenderTexture::ClearCache();
        engine::Screen::SetSize(400, 800);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::SetSize(1080, 1920);
        if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
    }
    const std::string& TempDir() {
        if (tempDir_.empty()) tempDir_ = MakeTempDir("tapstory-render");
        return tempDir_;
    }
    // A screenshot through the real path, read back as pixels.
    std::shared_ptr<engine::Raster> Screenshot(engine::DrawSystem& draw) {
        const std::string file = TempDir() + "/shot.png";
        std::string error;
        EXPECT_TRUE(draw.Screenshot(file, &error)) << error;
        SDL_Surface* s = IMG_Load(file.c_str());
        EXPECT_NE(s, nullptr) << IMG_GetError();
        return s ? std::make_shared<engine::Raster>(s, file) : nullptr;
    }

private:
    std::string tempDir_;
};

// Colours compared in bytes, with a little room for antialiasing and rounding.
inline ::testing::AssertionResult ColourNear(const engine::Color& got, int r, int g, int b, int tolerance = 6) {
    const int gr = static_cast<int>(got.r * 255 + 0.5f), gg = static_cast<int>(got.g * 255 + 0.5f),
              gb = static_cast<int>(got.b * 255 + 0.5f);
    if (std::abs(gr - r) <= tolerance && std::abs(gg - g) <= tolerance && std::abs(gb - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << gr << ", " << gg << ", " << gb << "), expected (" << r << ", "
                                         << g << ", " << b << ")";
}

}  // namespace testsupport
