/*
 * Plays a level's sound clips through the one audio source on the same object. The public play
 * methods each pass their own clip to Play, which finds the source, checks the sound switch and
 * starts the clip. The switch is read on each call, so a change takes effect from the next clip
 * on.
 */
#include "game/level/LevelSound.h"

#include "game/foundation/SectionSettings.h"
#include "game/ui/SoundManager.h"

ENGINE_COMPONENT(LevelSound);

void LevelSound::Describe(engine::TypeInfo<LevelSound>& t) {
    t.Field("winSound", &LevelSound::winSound)
        .Field("loseSound", &LevelSound::loseSound)
        .Field("Correct", &LevelSound::Correct)
        .Field("Tap", &LevelSound::Tap)
        .Field("TapWin", &LevelSound::TapWin)
        .Field("TapLose", &LevelSound::TapLose)
        .Field("DragLose", &LevelSound::DragLose)
        .Field("Wipe", &LevelSound::Wipe)
        .Field("WipeTarget", &LevelSound::WipeTarget)
        .Field("ZoomIn", &LevelSound::ZoomIn)
        .Field("ZoomOut", &LevelSound::ZoomOut)
        .Method("PlayZoomOutSound", &LevelSound::PlayZoomOutSound)
        .Method("PlayZoomInSound", &LevelSound::PlayZoomInSound)
        .Method("PlayWipeSound", &LevelSound::PlayWipeSound)
        .Method("PlayTapSound", &LevelSound::PlayTapSound)
        .Method("PlayCorrectSound", &LevelSound::PlayCorrectSound);
}

// The sound manager keeps the switch for the run (the host platform may turn
// it off without storing); without one the stored switch decides.
bool LevelSound::SoundOn() {
    if (const SoundManager* manager = SoundManager::Existing()) return manager->soundEnable;
    return SectionSettings::SoundEnable();
}

void LevelSound::Start() {
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) audioSource = source->ref<engine::AudioSource>();
}

void LevelSound::Play(const engine::AudioClipPtr& clip) {
    engine::AudioSource* source = audioSource.get();
    // The lookup is repeated here because a sound can be asked for before Start has cached the
    // source, or after the cached one has gone.
    if (!source) {
        if (auto* own = gameObject().GetComponent<engine::AudioSource>()) {
            audioSource = own->ref<engine::AudioSource>();
            source = own;
        }
    }
    // A clip that was not assigned is simply silent, and it leaves the source's current clip
    // alone.
    if (!source || !clip || !SoundOn()) return;
    source->clip = clip;
    source->Play();
}
