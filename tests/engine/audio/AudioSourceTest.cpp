// Audio sources through the frame loop on the null backend: what played, how
// loud, for how long, what stops, pauses and mixes it, and the record of
// starts and stops that tests and scripts read.
#include <gmock/gmock.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioSource;

// Drives AudioSource components through the engine's frames and reads the results from the null
// backend, which lists the voices still alive and records starts and stops. SetUp installs that
// backend and loads two clips of known length, so a test can count frames, at 60 to the second, to
// the moment a clip should end. Tests set fields on a source, call Play, PlayOneShot, Pause or
// Stop, run frames, then look at Voices() for the present state and at Played() or the record for
// the history. The last fixture leaves the audio system out.
class AudioSourceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioClip::ClearCache();
        null_ = engine::AudioSystem::Install(*engine_, true).nullBackend();
        // After a fatal failure in SetUp gtest does not run the test body, so the tests use null_
        // and both clips without checking them again.
        ASSERT_NE(null_, nullptr);
        click_ = engine::AudioClip::Load("Sounds/click");  // 0.5 s
        music_ = engine::AudioClip::Load("Sounds/music");  // 0.75 s
        ASSERT_TRUE(click_ && music_);
    }
    // Makes a new object on each call, so one test can hold several sources. The clip is assigned
    // after the component has come to life on an active object, so nothing sounds until the test
    // calls Play.
    AudioSource* Source(engine::AudioClipPtr clip = nullptr) {
        auto* s = scene().CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // The starts in the backend's record, oldest first.
    std::vector<engine::SoundEvent> Played() const {
        // Copies the starts afresh on each call and leaves the record as it was, so a test may ask
        // repeatedly and index 0 stays the first start since the last Clear.
        std::vector<engine::SoundEvent> starts;
        for (const auto& e : null_->record().events())
            if (e.kind == engine::SoundEvent::Kind::Start) starts.push_back(e);
        return starts;
    }
    // Finished and stopped voices leave this list while paused ones stay, and the newest is at the
    // back. Indexes therefore shift when an earlier voice ends.
    const std::vector<engine::NullAudioBackend::Voice>& Voices() const { return null_->voices(); }

    engine::NullAudioBackend* null_ = nullptr;
    engine::AudioClipPtr click_, music_;
};

TEST_F(AudioSourceTest, PlayIsRecordedAndEndsAfterTheClipUnlessLooping) {
    struct Case {
        bool loop;
        float pitch;
        int framesStillPlaying;  // after these frames it still plays
        bool playsAfterTwoSeconds;
    };
    // The click lasts 0.5 s, which is 30 frames at pitch 1 and 15 at pitch 2, so 29 and 14 are the
    // last whole frames before the end.
    for (const Case c : {Case{false, 1, 29, false}, Case{false, 2, 14, false}, Case{true, 1, 29, true}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " pitch " << c.pitch);
        // The cases share one backend; without this, Played()[0] would still be the first case's
        // start.
        null_->record().Clear();
        AudioSource* s = Source(click_);
        s->loop = c.loop;
        s->pitch = c.pitch;
        s->Play();
        ASSERT_EQ(Played().size(), 1u);
        EXPECT_EQ(Played()[0].clip, "Sounds/click");
        EXPECT_EQ(Played()[0].loop, c.loop);
        EXPECT_FALSE(Played()[0].oneShot);
        EXPECT_TRUE(s->isPlaying());
        Frame(c.framesStillPlaying);
        EXPECT_TRUE(s->isPlaying());
        // Brings each case to 120 frames in total, two seconds, in which the looping click goes
        // round about four times.
        Frame(120 - c.framesStillPlaying);
        EXPECT_EQ(s->isPlaying(), c.playsAfterTwoSeconds);
        EXPECT_EQ(Played().size(), 1u) << "a loop is one playing, not one per turn";
        // Ends the looping voice, which would otherwise play on into whatever case came after it.
        s->Stop();
    }
}

TEST_F(AudioSourceTest, OneShotsMixOverTheClipAndPlayCutsOnlyTheClip) {
    AudioSource* s = Source(music_);
    s->loop = true;
    s->volume = 0.8f;
    s->Play();
    // Six frames put the one-shots at 6 / 60 = 0.1 s, the time checked below.
    Frame(6);
    s->PlayOneShot(click_, 0.5f);
    s->PlayOneShot(click_);
    EXPECT_EQ(Voices().size(), 3u) << "one-shots mix with each other and with the clip";
    ASSERT_EQ(Played().size(), 3u);
    EXPECT_TRUE(Played()[1].oneShot);
    // 0.8 * 0.5 = 0.4. The second one-shot gives no scale and plays at the source's full 0.8.
    EXPECT_NEAR(Played()[1].volume, 0.4f, 1e-6) << "source volume times the one-shot's scale";
    EXPECT_NEAR(Played()[2].volume, 0.8f, 1e-6);
    EXPECT_NEAR(Played()[1].at, 0.1, 1e-4) << "game time";

    s->Play();  // a new Play cuts the previous clip off, not the one-shots
    // Still three, because the old music voice went and a new one was added behind the two clicks.
    EXPECT_EQ(Voices().size(), 3u);
    EXPECT_EQ(Voices().back().clip, "Sounds/music");

    // The clicks need 30 frames, so 31 checks just past their end and not on the edge.
    Frame(31);  // the clicks are over; the music loops on
    EXPECT_EQ(Voices().size(), 1u);
    EXPECT_TRUE(s->isPlaying());

    s->PlayOneShot(click_);
    s->Stop();  // everything, one-shots included
    EXPECT_TRUE(Voices().empty());
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlaying) {
    AudioSource* s = Source();
    s->PlayOneShot(click_);
    s->PlayOneShot(nullptr);  // no clip: nothing
    EXPECT_EQ(Played().size(), 1u);
    // The source has no clip of its own, so this answer can only come from the one-shot's voice.
    EXPECT_TRUE(s->isPlaying());
    Frame(31);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteFollowWhilePlaying) {
    AudioSource* s = Source(music_);
    s->loop = true;
    s->volume = 0.5f;
    s->Play();
    s->PlayOneShot(click_, 0.5f);
    EXPECT_NEAR(Played()[0].volume, 0.5f, 1e-6);
    s->volume = 1;
    // volume and mute are plain fields, so a frame is run after each change before the voices are
    // checked. The one-shot keeps its own scale through the change: 1 * 0.5 = 0.5.
    Frame();
    EXPECT_NEAR(Voices()[0].volume, 1, 1e-6);
    EXPECT_NEAR(Voices()[1].volume, 0.5f, 1e-6);
    s->mute = true;
    Frame();
    EXPECT_EQ(Voices()[0].volume, 0);
    EXPECT_EQ(Voices()[1].volume, 0);
    EXPECT_TRUE(s->isPlaying()) << "muted is silent, not stopped";
    s->PlayOneShot(click_);
    // A muted source still records the start, with the volume worked out at the moment of the
    // call; no frame is needed for it.
    EXPECT_EQ(Played().back().volume, 0);
    s->mute = false;
    s->volume = 3;  // out of range: full volume
    Frame();
    EXPECT_EQ(Voices()[0].volume, 1);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndFocusLossPausesEverything) {
    AudioSource* s = Source(click_);
    s->Play();
    // The click has 30 frames to play. 15 pass here, the 60 under pause do not count, 14 more make
    // 29 and it still plays, and the last 2 take it past the end.
    Frame(15);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frame(60);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Frame(14);
    EXPECT_TRUE(s->isPlaying()) << "a paused clip does not run out";
    Frame(2);
    EXPECT_FALSE(s->isPlaying());

    AudioSource* music = Source(music_);
    music->loop = true;
    music->Play();
    AudioSource* held = Source(music_);
    held->loop = true;
    held->Play();
    // Paused by the game before the application pauses, so this voice is held for two separate
    // reasons, and lifting one must not lift the other.
    held->Pause();
    // No frame runs between this call and the checks, so the pause has to reach the voices at
    // once, as does the resume below.
    engine_->SetPaused(true);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(std::all_of(Voices().begin(), Voices().end(), [](auto& v) { return v.paused; }));
    engine_->SetPaused(false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(held->isPlaying()) << "what the game paused stays paused when the app comes back";
}

TEST_F(AudioSourceTest, PlaysOnActivationAndStopsWhenDeactivatedOrDestroyed) {
    const engine::Json tree = engine::Json::parse(R"({
        "name": "Menu",
        "components": [ { "type": "AudioSource", "clip": "Sounds/music", "loop": true, "volume": 0.25 } ],
        "children": [ { "name": "Quiet", "components": [ { "type": "AudioSource", "clip": "Sounds/click.wav",
                                                              "playOnAwake": false } ] } ]
    })");
    std::string error;
    auto built = engine::Templates::BuildFromJson(tree, "Menu.json", &error);
    ASSERT_NE(built, nullptr) << error;
    engine::SceneObject* menu = scene().Attach(built);
    // Checked before any frame runs: activation itself starts the clip. The tree holds two
    // sources, but Quiet has playOnAwake off and adds no start.
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].clip, "Sounds/music");
    EXPECT_NEAR(Played()[0].volume, 0.25f, 1e-6);
    EXPECT_EQ(menu->FindChild("Quiet")->GetComponent<AudioSource>()->clip->path(), "Sounds/click.wav");
    menu->SetActive(false);
    EXPECT_TRUE(Voices().empty());
    // Activating again plays the clip from a new start, the second in the record; the earlier
    // voice was stopped, not paused.
    menu->SetActive(true);
    EXPECT_EQ(Played().size(), 2u);
    scene().Destroy(menu);
    // Destroy takes effect at the end of a frame, so the voice is checked only after one has run.
    Frame();
    EXPECT_TRUE(Voices().empty());

    AudioSource* off = Source(click_);
    // Otherwise the SetActive(true) below would start the clip by itself and spoil the count at
    // the end.
    off->playOnAwake = false;
    off->gameObject().SetActive(false);
    off->Play();
    off->PlayOneShot(click_);
    off->gameObject().SetActive(true);
    // The second way of being off: the object is active again, but the component is disabled.
    off->setEnabled(false);
    off->Play();
    EXPECT_EQ(Played().size(), 2u) << "a source that is off plays nothing";
}

// The record is what a script's `sounds` answers: starts and the stops the
// game asked for, in order, with the channel the template gives the source.
TEST_F(AudioSourceTest, TheRecordHoldsStartsAndAskedForStopsInOrder) {
    const engine::Json tree = engine::Json::parse(R"({
        "name": "Sound", "children": [
          { "name": "Music", "components": [ { "type": "AudioSource", "clip": "Sounds/music", "loop": true,
                                               "volume": 0.5, "playOnAwake": false, "channel": "music" } ] },
          { "name": "Effects", "components": [ { "type": "AudioSource", "playOnAwake": false } ] } ]
    })");
    std::string error;
    auto built = engine::Templates::BuildFromJson(tree, "Sound.json", &error);
    ASSERT_NE(built, nullptr) << error;
    engine::SceneObject* root = scene().Attach(built);
    AudioSource* music = root->FindChild("Music")->GetComponent<AudioSource>();
    AudioSource* effects = root->FindChild("Effects")->GetComponent<AudioSource>();
    Frame(6);
    music->Play();
    effects->PlayOneShot(click_);
    Frame(40);  // the click runs out by itself: no stop for it
    music->volume = 0.2f;
    // This frame carries the new volume to the voice, so the stop caused by the next Play reports
    // 0.2. It also brings the count to 6 + 40 + 1 = 47 frames, hence 47 / 60 in the last three
    // entries.
    Frame();
    music->Play();  // cuts its last clip off
    music->Stop();
    effects->Stop();  // nothing left sounding: nothing to say

    using Kind = engine::SoundEvent::Kind;
    struct Expected {
        Kind kind;
        const char* clip;
        engine::AudioChannel channel;
        float volume;
        bool loop;
        double at;
    };
    // A Play over a sounding clip gives a Stop and then a Start at the same time. The click is on
    // the Effect channel although its template names none.
    const Expected expected[] = {
        {Kind::Start, "Sounds/music", engine::AudioChannel::Music, 0.5f, true, 0.1},
        {Kind::Start, "Sounds/click", engine::AudioChannel::Effect, 1, false, 0.1},
        {Kind::Stop, "Sounds/music", engine::AudioChannel::Music, 0.2f, true, 47 / 60.0},
        {Kind::Start, "Sounds/music", engine::AudioChannel::Music, 0.2f, true, 47 / 60.0},
        {Kind::Stop, "Sounds/music", engine::AudioChannel::Music, 0.2f, true, 47 / 60.0},
    };
    const std::vector<engine::SoundEvent> got = null_->record().Take();
    // Fatal on purpose: the loop uses one index for both lists, so their sizes must agree first.
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, expected[i].kind);
        EXPECT_EQ(got[i].clip, expected[i].clip);
        EXPECT_EQ(got[i].channel, expected[i].channel);
        EXPECT_NEAR(got[i].volume, expected[i].volume, 1e-6);
        EXPECT_EQ(got[i].loop, expected[i].loop);
        EXPECT_NEAR(got[i].at, expected[i].at, 1e-4);
    }
    EXPECT_TRUE(null_->record().Take().empty()) << "taken once";
}

TEST(SoundRecordTest, KeepsTheLatestAndCountsWhatItDropped) {
    engine::SoundRecord record;
    const std::size_t extra = 5;
    // Five more than the record holds, so clips 0 to 4 are pushed out and Sounds/5 becomes the
    // oldest one kept.
    for (std::size_t i = 0; i < engine::SoundRecord::kMaxKept + extra; ++i)
        record.Add(engine::SoundEvent{engine::SoundEvent::Kind::Start, "Sounds/" + std::to_string(i)});
    // Has to be read before Take, which sets the count back to zero.
    EXPECT_EQ(record.dropped(), extra);
    const auto kept = record.Take();
    ASSERT_EQ(kept.size(), engine::SoundRecord::kMaxKept);
    EXPECT_EQ(kept.front().clip, "Sounds/5");
    EXPECT_EQ(record.dropped(), 0u) << "a Take starts the count again";
}

TEST_F(AudioSourceTest, ClipFieldsNameLoadableClips) {
    // Each entry is pasted into the tree as raw JSON, which is why the paths carry their own
    // quotes. The 5 is a value of the wrong type, not a bad path.
    for (const char* bad : {R"("Sounds/nothing")", R"("Sounds/broken")", "5"}) {
        SCOPED_TRACE(bad);
        const engine::Json tree = engine::Json::parse(
            std::string(R"({ "name": "S", "components": [ { "type": "AudioSource", "clip": )") + bad + "} ] }");
        std::string error;
        EXPECT_EQ(engine::Templates::BuildFromJson(tree, "S.json", &error), nullptr);
        // Only the start is compared: the file name and the place of the field within the tree.
        // The reason after it differs from case to case.
        EXPECT_THAT(error, testing::StartsWith("S.json: /components/0/clip: "));
    }
}

// Adds no SetUp of its own, so no AudioSystem is installed and the sources have no backend to play
// through.
class AudioWithoutSystemTest : public testsupport::EngineTest {};

TEST_F(AudioWithoutSystemTest, SourcesStaySilent) {
    auto* s = scene().CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip = engine::AudioClip::Load("Sounds/click");
    s->Play();
    s->PlayOneShot(s->clip);
    Frame();
    EXPECT_FALSE(s->isPlaying());
    // A missing audio system counts as a normal state: the calls do nothing and do not fill the
    // log with warnings.
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 0u);
}

}  // namespace
