/*
 * Plays one care at a time on the room's pet: it finds the matching entry, animates and moves the
 * pet, shows the objects, and starts a timed routine that undoes this. Values in the passed data
 * win over the entry's own, which serve as fallback. The list of shown objects and the pet's home
 * position carry the state from Takecare to EndCare.
 */
#include "game/rooms/care/TakecareItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/ui/SoundManager.h"

ENGINE_COMPONENT(TakecareItem);

void TakecareItem::Describe(engine::TypeInfo<TakecareItem>& t) {
    t.Field("Datas", &TakecareItem::Datas)
        .Field("_skeletonAnimation", &TakecareItem::_skeletonAnimation)
        .Field("idleAnim", &TakecareItem::idleAnim)
        .Field("showObjectsSeconds", &TakecareItem::showObjectsSeconds);
}

void TakecareItem::Takecare(const TakecareItemData& data) {
    auto entry = std::find_if(Datas.begin(), Datas.end(), [&data](const TakecareItemData& d) { return d.SameItem(data); });
    if (entry == Datas.end()) {
        engine::Log::Warning("The room's care object has no care " + data.GetStringID());
        return;
    }
    // A care started before the last one ended replaces it.
    StopRoutine(ending_);
    // The old timer is stopped first, or it would cut the new care short. EndCare then hides the
    // old objects and sends the pet home before the new care sets its own.
    EndCare();

    engine::SkeletonAnimation* pet = _skeletonAnimation.get();
    float seconds = showObjectsSeconds;
    if (entry->IsChangeAnim && pet) {
        const std::string& anim = data.AnimTakeCare.empty() ? entry->AnimTakeCare : data.AnimTakeCare;
        if (engine::TrackEntryPtr track = pet->SetAnimation(0, anim, false)) {
            // The care lasts as long as its animation, but at least 0.1 seconds; without a track,
            // showObjectsSeconds stands.
            seconds = std::max(track->animation().duration, 0.1f);
            // Queued on the same track, so the idle loop follows the care animation instead of
            // replacing it.
            if (!idleAnim.empty()) pet->AddAnimation(0, idleAnim, true);
        }
    }
    if (entry->IsPlacePosition && pet) {
        engine::Transform* spot = data.TakecarePos ? data.TakecarePos.get() : entry->TakecarePos.get();
        if (spot) {
            // Home is taken once, before the first move; taking it again later could record a care
            // spot as home.
            if (!homeTaken_) home_ = pet->transform().position();
            homeTaken_ = true;
            pet->transform().setPosition(spot->position());
        }
    }
    const TakecareItemData& own = *entry;
    for (const auto* list : {&own.ObjsShow, &data.ObjsShow})
        for (const auto& o : *list)
            if (engine::SceneObject* obj = o.get()) {
                obj->SetActive(true);
                // Remembered so that EndCare hides just what this care showed, whichever of the
                // two lists it came from.
                shown_.push_back(o);
            }
    if (const engine::AudioClipPtr& clip = data.SoundTakecare ? data.SoundTakecare : entry->SoundTakecare)
        if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(clip);
    ending_ = StartRoutine(EndCareAfter(seconds));
}

engine::Routine TakecareItem::EndCareAfter(float seconds) {
    co_await engine::Wait(seconds);
    EndCare();
}

// The shown objects go and the pet goes back to where it waits between cares.
void TakecareItem::EndCare() {
    for (const auto& o : shown_)
        if (engine::SceneObject* obj = o.get()) obj->SetActive(false);
    shown_.clear();
    if (homeTaken_)
        if (engine::SkeletonAnimation* pet = _skeletonAnimation.get()) pet->transform().setPosition(home_);
}
