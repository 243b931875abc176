#pragma once
// The game's music and interface sounds, for the whole run. Three sources on
// the manager's object: one-shot effects, the background music, and the page
// turn of the level list. Music comes from four pools; each screen asks for its
// pool and a random track of it starts, cross-faded over whatever plays. The
// sound and music switches are stored and silence effects and music separately.
//
//   SoundManager::Instance()->PlayAudioClip(SoundManager::Instance()->mainButton);
//   SoundManager::Instance()->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
//   SoundManager::Instance()->ControlBGM(3);  // duck the music for a popup
//
// Level scenes play their own sounds and only read `soundEnable` from here.
#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeInfo.h"
#include "game/foundation/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
public:
    enum class MusicPool { GamePlay, MainMenu, SelectLevel, Shop };

    // Seconds of a whole cross-fade (out, then in) and of one volume ramp.
    static constexpr float kCrossFade = 2.0f;
    static constexpr float kRamp = 1.0f;

    std::vector<engine::AudioClipPtr> listMusicGamePlay, listMusicMainMenu, listMusicSelectLevel, listMusicShop;

    engine::Ref<engine::AudioSource> audioSource;       // one-shot effects
    engine::Ref<engine::AudioSource> backgroundSound;   // music; its clip is the current track
    engine::Ref<engine::AudioSource> nextPageLevelAudioSource;
    engine::Ref<engine::AudioSource> shopButtonAudioSource;

    engine::AudioClipPtr mainButton, settingButton, winFinalPopup, buttonDailyBonusCollect, dragItem,
        SellectItemOnShop, ShopGiftShow, shopPopup, ShopCoin, BtnStartSpin, spinFx, spinCollectItem, roomPopup,
        winPopup, playButton, getItPopup, Correct, Wrong, finishToTarget;

    float volSound = 1;
    bool soundEnable = true;
    bool musicEnable = true;
    // Off in a build without sound: nothing plays at all.
    bool haveSound = true;

    engine::RoutineHandle coVolume;
    engine::RoutineHandle coFadeBackgroundSound;

    // Which screen is on show, for turning sound back on from the host
    // platform; the screens set it. Unset means the gameplay HUD.
    std::function<MusicPool()> screenOnShow;
    // Redraws the menu's two switch pictures after the switches changed
    // without the menu's doing.
    std::function<void()> onSwitchesChanged;


    bool SoundEnable() const { return soundEnable; }
    void SoundEnable(bool value);  // and stored at once
    bool MusicEnable() const { return musicEnable; }
    void MusicEnable(bool value);  // and stored at once

    void PlayAudioClip(const engine::AudioClipPtr& clip);
    void PlayRandomAudioClip(const std::vector<engine::AudioClipPtr>& list);
    void PlaPlayAudioClipDrag();
    void PlayNextPageLevel();
    void StopCurrentSound();

    void PlayBackgroundSound(const std::vector<engine::AudioClipPtr>& listBg);
    void PlayBackgroundSound(MusicPool pool);
    void StopBackgroundSound();
    // After the music switch changed: the menu's music, or silence.
    void UpdateSoundBG();
    // Music down over a second, back up after `time` seconds.
    void ControlBGM(float time);
    void PlayWin(bool final);

    void UpdateVolume();
    void SoundBackground();
    void MuteSoundWhenAdsOpen();
    void PlaySoundWhenAdsClose();
    // Everything off or on until the next change, not stored; for the host platform.
    void TurnOffSoundRadioAPI();
    void TurnOnSoundRadioAPI();

    const std::vector<engine::AudioClipPtr>& Pool(MusicPool pool) const;

    static void Describe(engine::TypeInfo<SoundManager>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine IEFadeInSound(engine::Ref<engine::AudioSource> source, float duration,
                                  std::function<void()> callback);
    engine::Routine IEVolume(bool up);
    engine::Routine PlaySoundDelay(float timeDelay, engine::AudioClipPtr audio);
    void StartCrossFade(std::function<void()> atMidpoint);
    void SetMusicVolume(float volume);
    static engine::AudioClipPtr PickRandom(const std::vector<engine::AudioClipPtr>& list);
};
