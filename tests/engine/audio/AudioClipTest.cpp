// Clips: lengths known without a device, the cache, and the device backend
// itself on SDL's dummy driver (no sound card needed), with its sound record.
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"
#include "tests/support/EngineFixture.h"

namespace {

// Loads clips by resource path without a device, then plays two of them through the SDL mixer
// backend and compares what it recorded with the calls made. The fixture empties the clip cache
// before each test, so no test is answered by a clip that an earlier one loaded. Paths are given
// without an extension, and a failed load returns null with the reason in the error string.
class AudioClipTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioClip::ClearCache();
    }
};

TEST_F(AudioClipTest, WavAndOggLengthsAreReadWithoutADevice) {
    struct Case {
        const char* path;
        engine::AudioClip::Format format;
        float length;
        int frequency;
    };
    for (const Case c : {Case{"Sounds/click", engine::AudioClip::Format::Wav, 0.5f, 8000},
                         Case{"Sounds/music", engine::AudioClip::Format::Ogg, 0.75f, 22050}}) {
        SCOPED_TRACE(c.path);
        std::string error;
        engine::AudioClipPtr clip = engine::AudioClip::Load(c.path, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->format(), c.format);
        // One millisecond of slack is 8 sample frames at 8000 Hz and about 22 at 22050 Hz.
        EXPECT_NEAR(clip->length(), c.length, 1e-3);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->channels(), 1);
        // This compares pointers: while the first clip is held, loading the same path must return
        // that very object, not an equal copy.
        EXPECT_EQ(clip, engine::AudioClip::Load(c.path)) << "cached";
    }
    EXPECT_EQ(engine::AudioClip::Load("Sounds/click")->name(), "click");
}

TEST_F(AudioClipTest, MissingAndBrokenFilesSayWhy) {
    struct Case {
        const char* path;
        const char* error;
    };
    // The last path ends in a clip that does exist, but the leading ../ makes it answer like a
    // missing one.
    for (const Case c : {Case{"Sounds/nothing", "no audio clip 'Sounds/nothing' among the resources"},
                         Case{"Sounds/broken", "audio clip 'Sounds/broken': neither WAV nor OGG"},
                         Case{"../Sounds/click", "no audio clip '../Sounds/click' among the resources"}}) {
        std::string error;
        EXPECT_EQ(engine::AudioClip::Load(c.path, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(AudioClipTest, DeviceBackendPlaysStopsAndPausesOnTheDummyDriver) {
    // Must come before Open, because SDL reads the variable when audio starts up. The 1 replaces a
    // value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = engine::MixerAudioBackend::Open(&error);
    if (!mixer) GTEST_SKIP() << "no dummy audio driver: " << error;
    engine::AudioClipPtr click = engine::AudioClip::Load("Sounds/click");
    engine::AudioClipPtr music = engine::AudioClip::Load("Sounds/music");
    // The last two values return as loop and oneShot in the record below.
    const engine::VoiceId a = mixer->Play(*music, {0.5f, 1, true, false});
    const engine::VoiceId b = mixer->Play(*click, {1, 1, false, true});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(mixer->State(a), engine::VoiceState::Playing);
    EXPECT_EQ(mixer->State(b), engine::VoiceState::Playing);
    mixer->SetPaused(a, true);
    EXPECT_EQ(mixer->State(a), engine::VoiceState::Paused);
    mixer->SetPaused(a, false);
    mixer->SetVolume(a, 0.2f);
    mixer->Stop(a);
    EXPECT_EQ(mixer->State(a), engine::VoiceState::Gone);
    EXPECT_EQ(mixer->State(12345), engine::VoiceState::Gone);
    // Pausing, resuming, the volume change and this second Stop add no events, which leaves two
    // starts and one stop.
    mixer->Stop(a);  // stopped already: said once
    // The device keeps the same record as the null backend.
    const auto record = mixer->record().Take();
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[0].kind, engine::SoundEvent::Kind::Start);
    EXPECT_EQ(record[0].clip, "Sounds/music");
    EXPECT_TRUE(record[0].loop);
    EXPECT_EQ(record[1].clip, "Sounds/click");
    EXPECT_TRUE(record[1].oneShot);
    EXPECT_EQ(record[2].kind, engine::SoundEvent::Kind::Stop);
    EXPECT_EQ(record[2].clip, "Sounds/music");
    EXPECT_FLOAT_EQ(record[2].volume, 0.2f) << "as it was last heard";
    // Closes the backend while the dummy driver is still the chosen one.
    mixer.reset();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
