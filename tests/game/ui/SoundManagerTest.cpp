// The sound manager through the null audio backend and the frame loop: the
// switches, the master switch, one-shots, the music pools with their
// cross-fades, and the ducking of the music.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/DragInteractions.h"
#include "game/level/LevelSound.h"
#include "game/ui/SoundManager.h"
#include "tests/support/LevelFixture.h"

namespace {

// A clip that fails to load is reported with the loader's own message, but the function still
// returns it as null and the calling test carries on.
engine::AudioClipPtr Clip(const std::string& path) {
    std::string error;
    auto clip = engine::AudioClip::Load(path, &error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

// Builds a manager the way the game scene does: three sources on children.
SoundManager* MakeManager(engine::Scene& scene) {
    engine::SceneObject* o = scene.CreateObject("SoundManager");
    // Each source sits on its own child object, with playOnAwake off so that a test sees only the
    // starts it asks for. The last argument sets looping, which only the music source gets.
    auto source = [&](const char* name, bool loop) {
        auto* s = scene.CreateObject(name, &o->transform())->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        return s->ref<engine::AudioSource>();
    };
    auto* m = o->AddComponent<SoundManager>();
    m->audioSource = source("Effects", false);
    m->backgroundSound = source("Music", true);
    m->nextPageLevelAudioSource = source("PageTurn", false);
    m->nextPageLevelAudioSource->clip = Clip("Sounds/page_turn");
    // Gameplay is the one pool with two tracks. The other pools hold a single clip, so a random
    // pick from them has a known result and tests can name it; for gameplay they check a count or
    // the "Music/gameplay_" prefix.
    m->listMusicGamePlay = {Clip("Music/gameplay_1"), Clip("Music/gameplay_2")};
    m->listMusicMainMenu = {Clip("Music/main_menu_1")};
    m->listMusicSelectLevel = {Clip("Music/select_level_1")};
    m->listMusicShop = {Clip("Music/shop_1")};
    m->mainButton = Clip("Sounds/button_click");
    m->dragItem = Clip("Sounds/drag_item");
    m->winFinalPopup = Clip("Sounds/win_final_popup");
    m->winPopup = Clip("Sounds/win_popup");
    return m;
}

// Tests drive a manager over frames and judge it by the backend. The event record tells what was
// started, the voices tell what sounds now, and the music source's volume shows how far a fade has
// come.
class SoundManagerTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::AudioSystem::Install(*engine_, true);
        // A fixed seed makes the draws from engine::Random repeat from run to run.
        engine::Random::Seed(7);
    }
    // A manager that has seen its first frame.
    SoundManager* Make() {
        // The manager's first frame sets the music volume to 1, so it has to pass before a test
        // sets up music of its own. The first test shows this: a volume of 0.3 becomes 1 on that
        // frame.
        SoundManager* m = MakeManager(scene());
        Frame(1);
        return m;
    }
    // Neither Current() nor nullBackend() is checked for null, so this works only after SetUp has
    // installed the audio system.
    engine::NullAudioBackend& audio() { return *engine::AudioSystem::Current()->nullBackend(); }
    // The starts of clips under `folder`, as the backend's record has them.
    std::vector<engine::SoundEvent> PlayedFrom(const std::string& folder) {
        std::vector<engine::SoundEvent> out;
        // rfind with position 0 can match only at the start of the string, which makes it a prefix
        // test: "Music/" takes "Music/shop_1". Events other than starts are skipped.
        for (const auto& p : audio().record().events())
            if (p.kind == engine::SoundEvent::Kind::Start && p.clip.rfind(folder, 0) == 0) out.push_back(p);
        return out;
    }
    // Counts starts since the record was last cleared, including tracks that have ended since.
    std::size_t MusicStarts() { return PlayedFrom("Music/").size(); }
    std::size_t EffectPlays() { return PlayedFrom("Sounds/").size(); }
    // The music as heard: the backend voice of the music source, if one sounds.
    const engine::NullAudioBackend::Voice* MusicVoice() {
        // The result points at an element of the backend's list, so tests ask again after each
        // step instead of keeping it.
        for (const auto& v : audio().voices())
            if (v.clip.rfind("Music/", 0) == 0) return &v;
        return nullptr;
    }
    // The source has a volume even when no music voice exists, so this can be read after a stop
    // too.
    static float Volume(SoundManager* m) { return m->backgroundSound->volume; }
};

}  // namespace

TEST_F(SoundManagerTest, StartsWithTheStoredSwitchesAndFullMusicVolume) {
    SectionSettings::SoundEnable(false);
    SoundManager* m = MakeManager(scene());
    // 0.3 is there to be overwritten. Without it, a volume of 1 after the frame could just be the
    // source's default.
    m->backgroundSound->volume = 0.3f;
    EXPECT_FALSE(m->soundEnable) << "read when the component is made";
    EXPECT_TRUE(m->musicEnable);
    Frame(1);
    EXPECT_EQ(m->volSound, 1);
    EXPECT_EQ(Volume(m), 1);
    EXPECT_EQ(SoundManager::Instance(), m);
}

// Each switch silences its own half only, and its new value is stored at once.
TEST_F(SoundManagerTest, SwitchesSilenceEffectsAndMusicIndependentlyAndPersist) {
    struct Case {
        bool sound, music;
    };
    // The two mixed cases are the telling ones: there, a switch that also reached the other half
    // would change the wrong count.
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music);
        // The round before left its own values in the store, and a new manager reads them when it
        // is made, so both are put back on first.
        SectionSettings::SoundEnable(true);
        SectionSettings::MusicEnable(true);
        SoundManager* first = Make();
        first->SoundEnable(c.sound);
        first->MusicEnable(c.music);
        EXPECT_EQ(store().GetInt("SoundKey", -1), c.sound ? 1 : 0);
        EXPECT_EQ(store().GetInt("MusicKey", -1), c.music ? 1 : 0);
        // With the first manager gone, the second can learn the switches only from the store.
        // Clearing the record keeps the counts below to the second manager.
        scene().Destroy(&first->gameObject());
        Frame(1);
        audio().record().Clear();

        SoundManager* m = Make();  // the next run
        EXPECT_EQ(m->SoundEnable(), c.sound);
        EXPECT_EQ(m->MusicEnable(), c.music);
        m->PlayAudioClip(m->mainButton);
        m->PlaPlayAudioClipDrag();
        m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
        Frame(1);
        // The two effects are the button click and the drag sound; the one music start is the menu
        // track.
        EXPECT_EQ(EffectPlays(), c.sound ? 2u : 0u);
        EXPECT_EQ(MusicStarts(), c.music ? 1u : 0u);
        EXPECT_EQ(LevelSound::SoundOn(), c.sound);
        scene().Destroy(&m->gameObject());
        Frame(1);
        audio().record().Clear();
    }
}

TEST_F(SoundManagerTest, WithoutSoundNothingPlaysButStopsAndDucksStillRun) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
    // This start is the baseline. The record is not cleared afterwards, so a count that is still 1
    // further down means that no other track began.
    ASSERT_EQ(MusicStarts(), 1u);
    m->haveSound = false;

    m->PlayAudioClip(m->mainButton);
    m->PlayRandomAudioClip({m->mainButton, m->dragItem});
    m->PlayWin(true);
    m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
    m->UpdateSoundBG();
    // 1.5 s lies after the one-second ramp down of PlayWin's duck and before its restore at 3 s,
    // so the volume must be 0 here.
    Seconds(1.5f);
    EXPECT_EQ(EffectPlays(), 0u);
    EXPECT_EQ(MusicStarts(), 1u) << "no new track";
    EXPECT_FLOAT_EQ(Volume(m), 0) << "the duck of PlayWin still ran";

    // The level list's page turn answers to the sound switch only.
    m->PlayNextPageLevel();
    EXPECT_EQ(PlayedFrom("Sounds/page_turn").size(), 1u);
    m->PlayNextPageLevel();
    EXPECT_EQ(PlayedFrom("Sounds/page_turn").size(), 1u) << "not restarted while it plays";

    m->StopBackgroundSound();
    // A stop fades down for a second and drops the clip at that midpoint, so 1.1 s is just past
    // it.
    Seconds(1.1f);
    EXPECT_EQ(m->backgroundSound->clip, nullptr);
    EXPECT_FALSE(m->backgroundSound->isPlaying());
}

TEST_F(SoundManagerTest, EachClickIsOneOneShotAndOneShotsOverlap) {
    SoundManager* m = Make();
    m->PlayAudioClip(m->mainButton);
    Frame(1);
    m->PlayAudioClip(m->mainButton);
    // A null clip must add neither a start nor a logged error, which the count of two and the
    // Errors() check below confirm.
    m->PlayAudioClip(nullptr);  // a clip field left empty
    const auto clicks = PlayedFrom("Sounds/button_click");
    ASSERT_EQ(clicks.size(), 2u);
    for (const auto& c : clicks) {
        EXPECT_TRUE(c.oneShot);
        EXPECT_FLOAT_EQ(c.volume, 1);
    }
    EXPECT_EQ(audio().voices().size(), 2u) << "the second click does not cut the first";

    // One call ends both overlapping clicks, not just the later one.
    m->StopCurrentSound();
    EXPECT_TRUE(audio().voices().empty());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SoundManagerTest, TheFirstTrackStartsAtOnceAndANewPoolCrossFades) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::SelectLevel);
    ASSERT_NE(MusicVoice(), nullptr) << "no fade while nothing was playing";
    EXPECT_EQ(MusicVoice()->clip, "Music/select_level_1");
    EXPECT_TRUE(MusicVoice()->loop);
    EXPECT_EQ(Volume(m), 1);

    m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
    EXPECT_TRUE(m->coFadeBackgroundSound.IsRunning());
    Seconds(0.5f);
    // The backend voice is read here, not the source's field, to show that the fade reaches what
    // is heard.
    EXPECT_NEAR(MusicVoice()->volume, 0.5f, 0.03f) << "half way down, heard";
    EXPECT_EQ(MusicVoice()->clip, "Music/select_level_1");
    Seconds(0.45f);
    EXPECT_NEAR(Volume(m), 0.05f, 0.03f);
    EXPECT_EQ(MusicStarts(), 1u) << "the new track waits for the silence";
    Seconds(0.1f);
    ASSERT_EQ(MusicStarts(), 2u);
    EXPECT_EQ(MusicVoice()->clip, "Music/main_menu_1");
    EXPECT_LT(Volume(m), 0.1f);
    Seconds(0.5f);
    EXPECT_NEAR(Volume(m), 0.55f, 0.05f) << "coming back up";
    Seconds(0.5f);
    EXPECT_EQ(Volume(m), 1);
    EXPECT_FALSE(m->coFadeBackgroundSound.IsRunning());
    EXPECT_FLOAT_EQ(MusicVoice()->volume, 1);
}

TEST_F(SoundManagerTest, AfterACrossFadeTheMusicIsAtFullVolumeEvenWhenMuted) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
    // The mute sets both the sound volume and the current music volume to 0.
    m->MuteSoundWhenAdsOpen();
    EXPECT_EQ(m->volSound, 0);
    EXPECT_EQ(Volume(m), 0);
    m->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
    // 1.5 s is half way up, where an unmuted fade would stand at about 0.5. Multiplied by a sound
    // volume of 0 it stays silent.
    Seconds(1.5f);
    EXPECT_EQ(Volume(m), 0) << "the fade scales by the sound volume";
    // At 2.1 s the fade is over. Its end sets the music to 1 without the scaling, although nothing
    // here has lifted the mute.
    Seconds(0.6f);
    EXPECT_EQ(Volume(m), 1);
}

TEST_F(SoundManagerTest, TwoRequestsInOneFrameLeaveOneCrossFade) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
    m->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
    // The copied handle still refers to the first routine after the next request has put its own
    // in the field.
    const engine::RoutineHandle first = m->coFadeBackgroundSound;
    m->PlayBackgroundSound(SoundManager::MusicPool::SelectLevel);
    EXPECT_FALSE(first.IsRunning()) << "replaced";
    EXPECT_TRUE(m->coFadeBackgroundSound.IsRunning());
    // A whole cross-fade takes 2 s. The two starts are the menu track and the level list's; the
    // gameplay track never starts, because its fade was replaced before the midpoint.
    Seconds(2.2f);
    ASSERT_EQ(MusicStarts(), 2u) << "one track change, not two";
    EXPECT_EQ(MusicVoice()->clip, "Music/select_level_1");
    EXPECT_EQ(Volume(m), 1);

    // The same pool again while its track plays cross-fades to a random track
    // of it, which may be the one already playing.
    m->PlayBackgroundSound(SoundManager::MusicPool::SelectLevel);
    Seconds(2.2f);
    EXPECT_EQ(MusicStarts(), 3u);
    EXPECT_EQ(MusicVoice()->clip, "Music/select_level_1");
}

TEST_F(SoundManagerTest, AnEmptyPoolLeavesTheMusicAlone) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
    m->listMusicShop.clear();
    // The request has to give up before it begins a fade, or the track now playing would be taken
    // down with none to follow it.
    m->PlayBackgroundSound(SoundManager::MusicPool::Shop);
    EXPECT_FALSE(m->coFadeBackgroundSound.IsRunning());
    Seconds(1);
    EXPECT_EQ(Volume(m), 1);
    EXPECT_EQ(MusicVoice()->clip, "Music/main_menu_1");
}

TEST_F(SoundManagerTest, MusicOffAndOnWithinASecondCrossFadesToAMenuTrack) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
    m->MusicEnable(false);
    // This begins the stop's fade, which is half way down after 0.5 s.
    m->UpdateSoundBG();
    Seconds(0.5f);
    EXPECT_NEAR(Volume(m), 0.5f, 0.03f);
    m->MusicEnable(true);
    m->UpdateSoundBG();
    // The old clip was still set, so the new request is a fade of its own,
    // from the top; the stop's midpoint never comes.
    EXPECT_GT(Volume(m), 0.95f);
    // 1.1 s have passed since the stop began, so its midpoint at 1 s would have silenced the old
    // track by now. The new fade has run only 0.6 s and changes the track at 1 s.
    Seconds(0.6f);
    ASSERT_NE(MusicVoice(), nullptr);
    EXPECT_EQ(MusicVoice()->clip.rfind("Music/gameplay_", 0), 0u) << "still the old track";
    Seconds(0.45f);
    ASSERT_NE(MusicVoice(), nullptr);
    EXPECT_EQ(MusicVoice()->clip, "Music/main_menu_1");
    EXPECT_EQ(MusicStarts(), 2u);
    Seconds(1);
    EXPECT_EQ(Volume(m), 1);
    EXPECT_TRUE(m->backgroundSound->isPlaying());
}

TEST_F(SoundManagerTest, MusicOnAfterAFullStopStartsAMenuTrackAtOnce) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
    m->MusicEnable(false);
    m->UpdateSoundBG();
    // Here the stop does reach its midpoint: the clip is cleared and the voice is gone. The second
    // half of the fade then brings the volume back to 1, ready for the next track.
    Seconds(1.1f);
    EXPECT_EQ(MusicVoice(), nullptr);
    EXPECT_EQ(m->backgroundSound->clip, nullptr);
    Seconds(1);
    EXPECT_EQ(Volume(m), 1);

    m->MusicEnable(true);
    // With no clip set there is nothing to fade out, so the track starts within this call and at
    // full volume, unlike in the test before.
    m->UpdateSoundBG();
    ASSERT_NE(MusicVoice(), nullptr);
    EXPECT_EQ(MusicVoice()->clip, "Music/main_menu_1");
    EXPECT_FLOAT_EQ(MusicVoice()->volume, 1);
    EXPECT_FALSE(m->coFadeBackgroundSound.IsRunning());
}

// A screen that closes stops the music; the next one may start a track while
// that stop's fade still runs. Whatever the fade had reached, the new track
// plays on at full volume: the fade's midpoint must not stop it.
TEST_F(SoundManagerTest, ATrackStartedDuringAStopsFadeKeepsPlaying) {
    struct Case {
        float afterFirstStop;  // from the first stop to the second
        float beforeTrack;     // from the second stop to the new track
    };
    // The first stop's fade still coming back up, or long over; the new track
    // in the same frame as the second stop, or half way down its fade.
    for (const Case c : {Case{1.3f, 0}, Case{3, 0}, Case{1.3f, 0.5f}, Case{3, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.afterFirstStop << " s, then " << c.beforeTrack << " s");
        SoundManager* m = Make();
        m->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
        m->StopBackgroundSound();  // the win closes the HUD
        // After 1.3 s the first stop's routine is still running, at about 0.3 on its way up; after
        // 3 s it ended a second ago. The clip is null in both cases, but the second stop meets a
        // different state.
        Seconds(c.afterFirstStop);
        ASSERT_EQ(m->backgroundSound->clip, nullptr) << "the first stop's midpoint came";
        m->StopBackgroundSound();  // the list's button closes the HUD again ...
        Seconds(c.beforeTrack);
        // The empty clip lets the track start at once. The request must also end the running stop
        // and set the volume back to 1, or that stop's midpoint, a second after it began, would
        // silence the new track.
        m->PlayBackgroundSound(SoundManager::MusicPool::SelectLevel);  // ... and opens the list
        EXPECT_FALSE(m->coFadeBackgroundSound.IsRunning());
        EXPECT_EQ(Volume(m), 1);
        // Cleared after the track's start, so an event in the next 3 s, longer than a whole fade,
        // could only come from something disturbing it.
        audio().record().Clear();
        Seconds(3);
        ASSERT_NE(MusicVoice(), nullptr);
        EXPECT_EQ(MusicVoice()->clip, "Music/select_level_1");
        EXPECT_FLOAT_EQ(MusicVoice()->volume, 1);
        EXPECT_TRUE(audio().record().events().empty()) << "nothing stopped or restarted it";

        // Back to the menu: the list's close and the menu's track cross-fade as before.
        m->StopBackgroundSound();
        // This time the clip is still set, because the stop has not reached its midpoint. The
        // request therefore cross-fades, and after 2.1 s the menu track is at full volume.
        m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
        Seconds(2.1f);
        ASSERT_NE(MusicVoice(), nullptr);
        EXPECT_EQ(MusicVoice()->clip, "Music/main_menu_1");
        EXPECT_EQ(Volume(m), 1);
        scene().Destroy(&m->gameObject());
        Frame(1);
    }
}

TEST_F(SoundManagerTest, ControlBGMDucksOverASecondAndRestoresAfterTheGivenTime) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
    // The win sound comes with a duck of 3 s, counted from this call. The music is at half after
    // 0.5 s, silent from 1 s to 3 s, at half again at 3.5 s and full at 4 s.
    m->PlayWin(true);
    EXPECT_EQ(PlayedFrom("Sounds/win_final_popup").size(), 1u);
    Seconds(0.5f);
    EXPECT_NEAR(Volume(m), 0.5f, 0.03f);
    Seconds(0.55f);
    EXPECT_EQ(Volume(m), 0) << "the last step writes exactly 0";
    // The ramp's routine has ended while the restore is still to come, so coVolume does not tell
    // whether a duck is over.
    EXPECT_FALSE(m->coVolume.IsRunning());
    Seconds(1.9f);  // 2.95 s
    EXPECT_EQ(Volume(m), 0) << "silent until the time is up";
    Seconds(0.55f);  // 3.5 s
    EXPECT_NEAR(Volume(m), 0.5f, 0.05f);
    Seconds(0.6f);
    EXPECT_EQ(Volume(m), 1);
    EXPECT_FLOAT_EQ(MusicVoice()->volume, 1);
    EXPECT_TRUE(m->backgroundSound->isPlaying()) << "ducked, never stopped";

    m->PlayWin(false);
    EXPECT_EQ(PlayedFrom("Sounds/win_popup").size(), 1u);
}

TEST_F(SoundManagerTest, ALaterDuckDoesNotCancelTheEarliersRestore) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
    // The first duck restores at 2 s. The second begins at 0.5 s and restores at 5.5 s, so the
    // volume is about 0.9 at 0.6 s, 0 from 1.5 s, about 0.1 at 2.1 s, 1 at 3.1 s, about 0.1 at 5.6
    // s and 1 at 6.6 s.
    m->ControlBGM(2);
    Seconds(0.5f);
    m->ControlBGM(5);  // restarts the ramp down from the start
    Seconds(0.1f);
    EXPECT_GT(Volume(m), 0.85f);
    Seconds(1.5f);  // 2.1 s: the first duck's time is up
    EXPECT_GT(Volume(m), 0);
    Seconds(1);
    EXPECT_EQ(Volume(m), 1);
    Seconds(2.5f);  // 5.6 s: the second duck brings it up again from silence
    EXPECT_LT(Volume(m), 0.2f);
    Seconds(1);
    EXPECT_EQ(Volume(m), 1);
}

TEST_F(SoundManagerTest, ThePlatformSwitchesEverythingWithoutStoring) {
    SoundManager* m = Make();
    int refreshed = 0;
    m->onSwitchesChanged = [&] { ++refreshed; };
    // The screen on show names a different pool from the one playing, so the track heard later
    // tells which of the two the manager resumed with.
    m->screenOnShow = [] { return SoundManager::MusicPool::SelectLevel; };
    m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);

    m->TurnOffSoundRadioAPI();
    // No frame has run since the call, so the music is cut at once and not faded.
    EXPECT_EQ(MusicVoice(), nullptr);
    EXPECT_FALSE(m->soundEnable);
    EXPECT_FALSE(LevelSound::SoundOn()) << "levels follow the manager, not the store";
    EXPECT_TRUE(SectionSettings::SoundEnable());
    EXPECT_TRUE(SectionSettings::MusicEnable());
    m->PlayAudioClip(m->mainButton);
    EXPECT_EQ(EffectPlays(), 0u);

    m->TurnOnSoundRadioAPI();
    Seconds(2.1f);
    ASSERT_NE(MusicVoice(), nullptr);
    EXPECT_EQ(MusicVoice()->clip, "Music/select_level_1") << "the pool of the screen on show";
    EXPECT_EQ(Volume(m), 1);
    // One notice for switching off and one for switching on.
    EXPECT_EQ(refreshed, 2);
    m->PlayAudioClip(m->mainButton);
    EXPECT_EQ(EffectPlays(), 1u);
}

TEST_F(SoundManagerTest, AllSoundOffDuringACrossFadeKeepsTheNextTrackOut) {
    SoundManager* m = Make();
    m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
    m->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
    // The fade is half way down. Left alone, it would start the gameplay track half a second
    // later, well inside the 2 s waited below.
    Seconds(0.5f);
    m->TurnOffSoundRadioAPI();
    Seconds(2);
    EXPECT_EQ(MusicVoice(), nullptr);
    EXPECT_EQ(MusicStarts(), 1u);
}

TEST_F(SoundManagerTest, TheGameSceneWiresTheManager) {
    // The manager comes from the game's own scene template here, so the checks cover the clips and
    // sources set in that content and not those of MakeManager.
    engine::SceneObject* game = engine::Templates::Instantiate(scene(), "Scenes/Game");
    ASSERT_NE(game, nullptr);
    Frame(1);
    SoundManager* m = SoundManager::Existing();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->haveSound);
    for (auto pool : {SoundManager::MusicPool::GamePlay, SoundManager::MusicPool::MainMenu,
                      SoundManager::MusicPool::SelectLevel, SoundManager::MusicPool::Shop})
        EXPECT_FALSE(m->Pool(pool).empty());
    EXPECT_EQ(m->listMusicGamePlay.size(), 2u);
    for (const auto& clip : {m->mainButton, m->settingButton, m->winFinalPopup, m->buttonDailyBonusCollect, m->dragItem,
                             m->SellectItemOnShop, m->ShopGiftShow, m->shopPopup, m->ShopCoin, m->BtnStartSpin,
                             m->spinFx, m->spinCollectItem, m->roomPopup, m->winPopup})
        EXPECT_NE(clip, nullptr);
    // Three plays use the three sources in turn: effects, page turn and music. The two effects
    // give the count of 2 below.
    m->PlayAudioClip(m->mainButton);
    m->PlayNextPageLevel();
    m->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
    EXPECT_EQ(PlayedFrom("Sounds/").size(), 2u);
    ASSERT_NE(MusicVoice(), nullptr);
    EXPECT_TRUE(MusicVoice()->loop);
}

namespace {
class PickUpSoundTest : public testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::AudioSystem::Install(*engine_, true);
    }
    std::size_t DragSounds() {
        std::size_t n = 0;
        // The comparison adds 1 for a start of the drag clip and 0 for other events.
        for (const auto& p : engine::AudioSystem::Current()->backend().record().events())
            n += p.kind == engine::SoundEvent::Kind::Start && p.clip == "Sounds/drag_item";
        return n;
    }
};
}  // namespace

TEST_F(PickUpSoundTest, PickingUpALevelObjectPlaysTheDragSoundWhenSoundIsOn) {
    SoundManager* m = MakeManager(scene());
    Load(5);
    // The position is worked out anew for each press and release, so it follows the object if an
    // earlier drag has moved it.
    auto at = [&] { return ScreenOf(gc->CurrentLevelObject()->FindChild("Cheese")); };
    Press(at());
    Release(at());
    EXPECT_EQ(DragSounds(), 1u);
    Seconds(0.3f);
    // Each gate is closed on its own: soundEnable for the second pick-up, then haveSound with
    // soundEnable open again for the third. A final count still at 1 shows that either one is
    // enough to silence the drag sound.
    m->soundEnable = false;
    Press(at());
    Release(at());
    Seconds(0.3f);
    m->soundEnable = true;
    m->haveSound = false;
    Press(at());
    Release(at());
    EXPECT_EQ(DragSounds(), 1u);
}
