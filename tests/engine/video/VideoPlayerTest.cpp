// The video player on a small clip (320x180, 2 s at 15 frames per second):
// pictures arrive from the decoding thread, loop, stop; headless they are not
// turned into pixels until a picture is made; what is not a video shows nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;

namespace {

const fs::path kClip = fs::path(TAPSTORY_TEST_FIXTURES) / "Video/clip.mp4";

class VideoPlayerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::VideoPlayer::SetLockstep(true);
        draw = &engine::DrawSystem::Install(*engine_);  // headless: draws only for a screenshot
        dir = testsupport::MakeTempDir("tapstory-video");
        texture = engine::RenderTexture::Create(64, 36, "VideoTest");
        player = scene().CreateObject("Player")->AddComponent<engine::VideoPlayer>();
        player->targetTexture = texture;
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::VideoPlayer::SetLockstep(false);
        fs::remove_all(dir);
    }

    // In lockstep each frame waits for the decoder, so pictures follow game time exactly.
    void Play(float seconds) { Seconds(seconds); }
    static bool AllZero(const std::vector<std::uint8_t>& bytes) {
        for (auto b : bytes)
            if (b != 0) return false;
        return true;
    }

    engine::DrawSystem* draw = nullptr;
    fs::path dir;
    std::shared_ptr<engine::RenderTexture> texture;
    engine::VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, PlaysTheClipInTimeAndStopsAtItsEnd) {
    player->SetUrl(kClip.string());
    player->Play();
    Play(1.0f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->isPrepared());
    // One second of a 15-frame clip: about 15 pictures, never one per 60 Hz frame.
    EXPECT_GE(player->framesShown(), 13u);
    EXPECT_LE(player->framesShown(), 17u);
    Play(1.5f);
    EXPECT_FALSE(player->isPlaying()) << "a clip that does not loop ends";
    EXPECT_EQ(player->framesShown(), 30u);
    EXPECT_EQ(Errors(), 0u);
}

// FFmpeg and its codec libraries are opened by the first video, not at start.
// (ctest runs each test in a process of its own; a whole-binary run may have played one already.)
TEST_F(VideoPlayerTest, FfmpegIsOpenedByTheFirstVideo) {
    if (testsupport::IsLibraryMapped("libavcodec")) GTEST_SKIP() << "a video played earlier in this process";
    Play(0.1f);
    EXPECT_FALSE(testsupport::IsLibraryMapped("libavformat"));
    player->SetUrl(kClip.string());
    player->Play();
    Play(0.5f);
    EXPECT_GT(player->framesShown(), 0u);
    EXPECT_TRUE(testsupport::IsLibraryMapped("libavcodec"));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(VideoPlayerTest, InRealTimeFramesAreNotWaitedFor) {
    engine::VideoPlayer::SetLockstep(false);
    player->isLooping = true;
    player->SetUrl(kClip.string());
    player->Play();
    // Real time lets the thread open the file and decode ahead.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return player->framesShown() >= 10; }, [&] { Frame(); }))
        << player->framesShown() << " pictures shown";
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, LoopingStartsAgainAndTimeCarriesOn) {
    player->isLooping = true;
    player->SetUrl(kClip.string());
    player->Play();
    Play(5.0f);
    EXPECT_TRUE(player->isPlaying());
    ASSERT_NE(player->decoder(), nullptr);
    EXPECT_GE(player->decoder()->loops(), 2u);
    // Pictures keep coming at the clip's pace across the loop points.
    EXPECT_GE(player->framesShown(), 70u);
    EXPECT_LE(player->framesShown(), 78u);
    EXPECT_NEAR(player->time(), 5.0, 0.1);
}

TEST_F(VideoPlayerTest, HeadlessDecodesWithoutDrawingUntilAScreenshot) {
    player->SetUrl(kClip.string());
    player->Play();
    Play(0.5f);
    EXPECT_GT(player->framesShown(), 0u);
    EXPECT_EQ(player->framesUploaded(), 0u);
    EXPECT_EQ(texture->pixelsVersion(), 0u);

    std::string error;
    ASSERT_TRUE(draw->Screenshot(dir / "shot.png", &error)) << error;
    EXPECT_EQ(player->framesUploaded(), 1u);
    EXPECT_EQ(texture->pixelsVersion(), 1u);
    EXPECT_FALSE(AllZero(texture->pixels())) << "the picture reached the texture";
    // Nothing new is due yet in the same frame: a second picture converts nothing.
    ASSERT_TRUE(draw->Screenshot(dir / "shot2.png", &error)) << error;
    EXPECT_EQ(player->framesUploaded(), 1u);
}

TEST_F(VideoPlayerTest, WhatIsNotAVideoLogsAnErrorAndShowsNothing) {
    const std::vector<std::uint8_t> picture(64 * 36 * 4, 200);
    std::ifstream in(kClip, std::ios::binary);
    const std::string clip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string bytes;  // written to the file; missing file when null
        bool exists = true;
    } cases[] = {
        {"text.mp4", "this is not a video at all\n"},
        {"empty.mp4", ""},
        {"cut.mp4", clip.substr(0, 600)},
        {"missing.mp4", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Clear();
        const fs::path file = dir / c.name;
        if (c.exists) std::ofstream(file, std::ios::binary) << c.bytes;
        texture->SetPixels(picture.data(), 64 * 4);
        player->SetUrl(file.string());
        player->Play();
        Play(1.0f);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_FALSE(player->lastError().empty());
        ASSERT_EQ(Errors(), 1u);
        EXPECT_NE(engine::Log::All().back().text.find(file.string()), std::string::npos) << "the line names the file";
        EXPECT_TRUE(AllZero(texture->pixels())) << "the old picture is cleared";
        player->Stop();
    }
}

TEST_F(VideoPlayerTest, TheSameSourceKeepsPlayingAndANewOneStartsOver) {
    const fs::path copy = dir / "copy.mp4";
    fs::copy_file(kClip, copy);
    player->isLooping = true;
    player->SetUrl(kClip.string());
    player->Play();
    Play(1.0f);
    const auto shown = player->framesShown();
    player->SetUrl(kClip.string());
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->framesShown(), shown) << "the same source is not restarted";

    player->SetUrl(copy.string());
    EXPECT_FALSE(player->isPlaying()) << "a new source stops the old one";
    player->Play();
    Play(0.5f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LT(player->framesShown(), shown);
    EXPECT_NEAR(player->time(), 0.5, 0.1);
}

TEST_F(VideoPlayerTest, GoingAwayMidPlaybackStopsTheThread) {
    player->isLooping = true;
    player->SetUrl(kClip.string());
    player->Play();
    Play(0.2f);
    scene().Destroy(&player->gameObject());
    Frame();
    // A player without a source warns and plays nothing.
    auto* idle = scene().CreateObject("Idle")->AddComponent<engine::VideoPlayer>();
    idle->Play();
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 1u);
}

}  // namespace
