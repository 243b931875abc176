/*
 * One-shot effects go through PlayAudioClip, which checks the switches at the moment of playing.
 * Music goes through PlayBackgroundSound, which starts a track directly on a source without a clip
 * and otherwise leaves the swap to StartCrossFade. The cross-fade, the ducking ramp and the calls
 * around ads all write the volume of the same music source, and volSound is the level the fade and
 * the ramp scale. coFadeBackgroundSound and coVolume each hold one running routine, and starting
 * another stops the one before. Awake loads the stored switches before Start sets the volume.
 */
#include "game/ui/SoundManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"

ENGINE_COMPONENT(SoundManager);

void SoundManager::Describe(engine::TypeInfo<SoundManager>& t) {
    t.Field("listMusicGamePlay", &SoundManager::listMusicGamePlay)
        .Field("listMusicMainMenu", &SoundManager::listMusicMainMenu)
        .Field("listMusicSelectLevel", &SoundManager::listMusicSelectLevel)
        .Field("listMusicShop", &SoundManager::listMusicShop)
        .Field("audioSource", &SoundManager::audioSource)
        .Field("backgroundSound", &SoundManager::backgroundSound)
        .Field("nextPageLevelAudioSource", &SoundManager::nextPageLevelAudioSource)
        .Field("shopButtonAudioSource", &SoundManager::shopButtonAudioSource)
        .Field("mainButton", &SoundManager::mainButton)
        .Field("settingButton", &SoundManager::settingButton)
        .Field("winFinalPopup", &SoundManager::winFinalPopup)
        .Field("buttonDailyBonusCollect", &SoundManager::buttonDailyBonusCollect)
        .Field("dragItem", &SoundManager::dragItem)
        .Field("SellectItemOnShop", &SoundManager::SellectItemOnShop)
        .Field("ShopGiftShow", &SoundManager::ShopGiftShow)
        .Field("shopPopup", &SoundManager::shopPopup)
        .Field("ShopCoin", &SoundManager::ShopCoin)
        .Field("BtnStartSpin", &SoundManager::BtnStartSpin)
        .Field("spinFx", &SoundManager::spinFx)
        .Field("spinCollectItem", &SoundManager::spinCollectItem)
        .Field("roomPopup", &SoundManager::roomPopup)
        .Field("winPopup", &SoundManager::winPopup)
        .Field("playButton", &SoundManager::playButton)
        .Field("getItPopup", &SoundManager::getItPopup)
        .Field("Correct", &SoundManager::Correct)
        .Field("Wrong", &SoundManager::Wrong)
        .Field("finishToTarget", &SoundManager::finishToTarget)
        .Field("haveSound", &SoundManager::haveSound)
        .Method("PlaPlayAudioClipDrag", &SoundManager::PlaPlayAudioClipDrag)
        .Method("PlayNextPageLevel", &SoundManager::PlayNextPageLevel)
        .Method("StopCurrentSound", &SoundManager::StopCurrentSound)
        .Method("StopBackgroundSound", &SoundManager::StopBackgroundSound)
        .Method("UpdateSoundBG", &SoundManager::UpdateSoundBG)
        .Method("ControlBGM", &SoundManager::ControlBGM)
        .Method("PlayWin", &SoundManager::PlayWin)
        .Method("MuteSoundWhenAdsOpen", &SoundManager::MuteSoundWhenAdsOpen)
        .Method("PlaySoundWhenAdsClose", &SoundManager::PlaySoundWhenAdsClose)
        .Method("TurnOffSoundRadioAPI", &SoundManager::TurnOffSoundRadioAPI)
        .Method("TurnOnSoundRadioAPI", &SoundManager::TurnOnSoundRadioAPI);
}

void SoundManager::Awake() {
    // The fields are set directly, since the setters would write the values just read back to the
    // settings.
    soundEnable = SectionSettings::SoundEnable();
    musicEnable = SectionSettings::MusicEnable();
}

void SoundManager::Start() {
    UpdateVolume();
    SoundBackground();
}

void SoundManager::SoundEnable(bool value) {
    soundEnable = value;
    SectionSettings::SoundEnable(value);
}

void SoundManager::MusicEnable(bool value) {
    musicEnable = value;
    SectionSettings::MusicEnable(value);
}

engine::AudioClipPtr SoundManager::PickRandom(const std::vector<engine::AudioClipPtr>& list) {
    // An empty list gives a null clip, which PlayAudioClip ignores.
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

const std::vector<engine::AudioClipPtr>& SoundManager::Pool(MusicPool pool) const {
    switch (pool) {
        case MusicPool::MainMenu: return listMusicMainMenu;
        case MusicPool::SelectLevel: return listMusicSelectLevel;
        case MusicPool::Shop: return listMusicShop;
        // GamePlay leaves the switch for the return below, which also serves a value outside the
        // enumerators, so a list is returned on every path.
        case MusicPool::GamePlay: break;
    }
    return listMusicGamePlay;
}

void SoundManager::PlayAudioClip(const engine::AudioClipPtr& clip) {
    if (!haveSound || !soundEnable || !clip) return;
    if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(clip, volSound);
}

void SoundManager::PlayRandomAudioClip(const std::vector<engine::AudioClipPtr>& list) {
    PlayAudioClip(PickRandom(list));
}

void SoundManager::PlaPlayAudioClipDrag() { PlayAudioClip(dragItem); }

void SoundManager::PlayNextPageLevel() {
    // The level list's own source: it does not wait for the master switch.
    engine::AudioSource* source = nextPageLevelAudioSource.get();
    // The isPlaying test lets a page turn finish its sound instead of restarting it when pages are
    // flipped quickly.
    if (!soundEnable || !source || source->isPlaying()) return;
    source->Play();
}

void SoundManager::StopCurrentSound() {
    if (!haveSound || !soundEnable) return;
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
}

void SoundManager::SetMusicVolume(float volume) {
    if (engine::AudioSource* music = backgroundSound.get()) music->volume = volume;
}

void SoundManager::StartCrossFade(std::function<void()> atMidpoint) {
    // Stopping the earlier fade also drops its midpoint if that has not come yet, so the latest
    // request wins. With two requests half a second apart, the first one's track never starts.
    StopRoutine(coFadeBackgroundSound);
    coFadeBackgroundSound = StartRoutine(IEFadeInSound(backgroundSound, kCrossFade, std::move(atMidpoint)));
}

void SoundManager::PlayBackgroundSound(const std::vector<engine::AudioClipPtr>& listBg) {
    if (!haveSound || listBg.empty() || !musicEnable) return;
    engine::AudioSource* music = backgroundSound.get();
    if (!music) return;
    // With no clip there is nothing to fade out, so the track starts at once.
    if (!music->clip) {
        // A stop's fade may still be running (a screen closed just before this
        // one opened): left alone, its midpoint would stop the track started
        // here. A new track wins over an earlier stop, at the full volume the
        // fade would have come back to.
        if (coFadeBackgroundSound.IsRunning()) {
            StopRoutine(coFadeBackgroundSound);
            SetMusicVolume(volSound);
        }
        music->clip = PickRandom(listBg);
        music->Play();
        return;
    }
    // The pool is copied: the midpoint comes a second later, and the caller's
    // list need not live that long.
    StartCrossFade([this, listBg] {
        // Sound may have been switched off during the fade-out without a stop
        // of the fade (the host platform's switch): the new track stays out.
        if (!haveSound || !musicEnable) return;
        if (engine::AudioSource* source = backgroundSound.get()) {
            source->clip = PickRandom(listBg);
            source->Play();
        }
    });
}

void SoundManager::PlayBackgroundSound(MusicPool pool) { PlayBackgroundSound(Pool(pool)); }

void SoundManager::StopBackgroundSound() {
    // Neither switch is tested, because this is also called just after the music switch went off,
    // when the music still has to fade away.
    StartCrossFade([this] {
        if (engine::AudioSource* source = backgroundSound.get()) {
            source->Stop();
            // An empty clip tells PlayBackgroundSound that nothing is playing, so the next track
            // starts directly instead of waiting for a fade-out of silence.
            source->clip.reset();
        }
    });
}

void SoundManager::UpdateSoundBG() {
    if (!haveSound) return;
    if (musicEnable)
        PlayBackgroundSound(listMusicMainMenu);
    else
        StopBackgroundSound();
}

engine::Routine SoundManager::IEFadeInSound(engine::Ref<engine::AudioSource> source, float duration,
                                            std::function<void()> callback) {
    // The callback runs between the halves, at silence, so a track change is not heard as a cut.
    // With kCrossFade at 2 s the volume falls for 1 s, the callback swaps or stops the track, and
    // the volume rises for 1 s.
    const float half = duration / 2;
    // The source is looked up at each write because it may be destroyed between frames. The lambda
    // can capture `source` by reference since the parameter is held by value in the coroutine for
    // its whole run.
    auto write = [&source](float v) {
        if (engine::AudioSource* s = source.get()) s->volume = v;
    };
    float t = 0;
    while (t < half) {
        t += engine::Time::deltaTime();
        // The last frame usually overshoots `half`; the clamp keeps the factor from going below 0.
        // volSound is read afresh each frame, so a change to it shows while the fade runs.
        write(volSound * (1 - std::clamp(t / half, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
    // With a duration of 0 both loops are skipped, and this write alone brings the silence the
    // callback expects.
    write(0);
    if (callback) callback();
    t = 0;
    while (t < half) {
        t += engine::Time::deltaTime();
        write(volSound * std::clamp(t / half, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    // Full volume whatever volSound is, so a fade never leaves the music half silent.
    write(1);
}

engine::Routine SoundManager::IEVolume(bool up) {
    float t = 0;
    while (true) {
        t += engine::Time::deltaTime();
        // Going down, a quarter of a second into the 1 s ramp gives k = 0.25 and a volume of 0.75
        // times volSound. Going up starts from 0, whatever the volume was.
        const float k = std::clamp(t / kRamp, 0.0f, 1.0f);
        SetMusicVolume(volSound * (up ? k : 1 - k));
        co_await engine::NextFrame();
        // Tested after the write, so the frame that reaches kRamp still sets the end value: 0
        // going down, volSound going up.
        if (t >= kRamp) break;
    }
}

void SoundManager::ControlBGM(float time) {
    // Only the volume ramp is replaced. The cross-fade has its own handle, so ducking does not
    // cancel a track change that is under way.
    StopRoutine(coVolume);
    coVolume = StartRoutine(IEVolume(false));
    // Not cancelled by a later duck: each one brings the music back after its own time.
    TaskUtil::Delay(
        this,
        [this] {
            // `time` counts from the start of the duck, not from silence. For 3 s the music is
            // silent after 1 s, starts to rise at 3 s and is full at 4 s.
            StopRoutine(coVolume);
            coVolume = StartRoutine(IEVolume(true));
        },
        time);
}

void SoundManager::PlayWin(bool final) {
    ControlBGM(3);
    PlayAudioClip(final ? winFinalPopup : winPopup);
}

void SoundManager::UpdateVolume() {
    volSound = 1;
    SoundBackground();
}

void SoundManager::SoundBackground() { SetMusicVolume(volSound); }

void SoundManager::MuteSoundWhenAdsOpen() {
    if (!soundEnable) return;
    if (engine::AudioSource* source = audioSource.get(); source && source->isPlaying()) source->Stop();
    // volSound goes to 0 together with the source, so a ducking ramp still running during the ad
    // keeps writing 0 instead of bringing the music back.
    volSound = 0;
    SetMusicVolume(0);
}

void SoundManager::PlaySoundWhenAdsClose() {
    if (!soundEnable) return;
    volSound = 1;
    SetMusicVolume(1);
}

void SoundManager::TurnOffSoundRadioAPI() {
    // The fields are written directly, past the setters that store, so the player's own choice
    // stays in the settings.
    soundEnable = false;
    musicEnable = false;
    volSound = 0;
    // The clip stays on the source, so the next PlayBackgroundSound takes the cross-fade path and
    // its track starts at the midpoint, about a second later.
    if (engine::AudioSource* music = backgroundSound.get()) music->Stop();
    if (onSwitchesChanged) onSwitchesChanged();
}

void SoundManager::TurnOnSoundRadioAPI() {
    // The switches and volSound must be set before the music call below, which returns early while
    // musicEnable is false.
    soundEnable = true;
    musicEnable = true;
    volSound = 1;
    PlayBackgroundSound(screenOnShow ? screenOnShow() : MusicPool::GamePlay);
    // Called last, when the switches already hold their new values for whoever redraws them.
    if (onSwitchesChanged) onSwitchesChanged();
}

engine::Routine SoundManager::PlaySoundDelay(float timeDelay, engine::AudioClipPtr audio) {
    // The clip is taken by value so that it lives through the wait. The switches are tested by
    // PlayAudioClip after it, so sound turned off meanwhile keeps the clip silent.
    co_await engine::Wait(timeDelay);
    PlayAudioClip(audio);
}
