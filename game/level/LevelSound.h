#pragma once
// The level's own sound clips, played through the audio source on the same object.
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeInfo.h"

class LevelSound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr winSound, loseSound, Correct, Tap, TapWin, TapLose, DragLose, Wipe, WipeTarget, ZoomIn, ZoomOut;

    void PlayWinSound() { Play(winSound); }
    void PlayLoseSound() { Play(loseSound); }
    void PlayCorrectSound() { Play(Correct); }
    void PlayDragLoseSound() { Play(DragLose); }
    void PlayTapSound() { Play(Tap); }
    void PlayTapWinSound() { Play(TapWin); }
    void PlayTapLoseSound() { Play(TapLose); }
    void PlayWipeSound() { Play(Wipe); }
    void PlayWipeTargetSound() { Play(WipeTarget); }
    void PlayZoomInSound() { Play(ZoomIn); }
    void PlayZoomOutSound() { Play(ZoomOut); }

    // The player's sound switch.
    static bool SoundOn();

    static void Describe(engine::TypeInfo<LevelSound>& t);

protected:
    void Start() override;

private:
    // A new clip cuts the previous one off.
    void Play(const engine::AudioClipPtr& clip);
};
