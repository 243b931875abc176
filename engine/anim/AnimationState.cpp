/*
 * Advances animations on numbered tracks and turns their progress into start, complete and end
 * events. Setting or queueing makes an entry; Update moves the entries' time on and promotes
 * queued ones; Apply only reads that time to pose a skeleton, so it follows Update in a frame.
 * Changes to tracks do not call listeners themselves: they append to one event list, which Drain
 * plays back once the tracks are settled.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Negative, NaN and infinite times become 0. The loop count is recomputed to match: jumping to 5 s
// in a 2 s loop stores 2, so the next completion comes at 6 s.
void TrackEntry::SetTrackTime(float seconds) {
    trackTime_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    const float duration = animation_->duration;
    loopsDone_ = duration > 0 ? static_cast<long long>(std::floor(trackTime_ / duration)) : 0;
    // Rewinding a finished one-shot lets it report its end again.
    if (!loop && trackTime_ < duration) completedOnce_ = false;
}

// At track time 5 a 2 s animation gives 1 when looping and 2 when not. The zero-length check also
// keeps fmod from dividing by 0.
float TrackEntry::AnimationTime() const {
    const float duration = animation_->duration;
    if (duration <= 0) return 0;
    if (loop) return std::fmod(trackTime_, duration);
    return trackTime_ < duration ? trackTime_ : duration;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Checked before tracks_ is resized, so the vector never grows past kMaxTracks and a negative
// index is never cast to an unsigned one.
bool AnimationState::ValidTrack(int track, const char* what) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Warning(Str("Skeleton '", data_->path, "': ", what, " on track ", track, ", which is not between 0 and ",
                     kMaxTracks - 1));
    return false;
}

TrackEntryPtr AnimationState::MakeEntry(int track, const AnimationData& anim, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    e->animation_ = &anim;
    e->owner_ = data_;
    e->track_ = track;
    e->loop = loop;
    return e;
}

TrackEntryPtr AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (!ValidTrack(track, "an animation set")) return nullptr;
    const AnimationData* anim = data_->FindAnimation(name);
    if (!anim) {
        Log::Warning("Skeleton '" + data_->path + "' has no animation '" + name + "'");
        return nullptr;
    }
    // Tracks are made on demand: using track 3 first also creates 0 to 2 with no current entry,
    // which Update and Apply skip.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<std::size_t>(track) + 1);
    tracks_[static_cast<std::size_t>(track)].queue.clear();
    auto entry = MakeEntry(track, *anim, loop);
    SetCurrent(track, entry);
    // Listeners run before the caller gets the entry, and one may set the track again, so the
    // returned entry need not still be current.
    Drain();
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!ValidTrack(track, "an animation queued")) return nullptr;
    const AnimationData* anim = data_->FindAnimation(name);
    if (!anim) {
        Log::Warning("Skeleton '" + data_->path + "' has no animation '" + name + "'");
        return nullptr;
    }
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<std::size_t>(track) + 1);
    Track& t = tracks_[static_cast<std::size_t>(track)];
    auto entry = MakeEntry(track, *anim, loop);
    const TrackEntryPtr& last = !t.queue.empty() ? t.queue.back() : t.current;
    if (!last) {
        // With nothing to follow, the entry becomes current and its Start is queued now; a
        // positive delay only holds back its time and pose.
        entry->delay = delay > 0 ? delay : 0;
        SetCurrent(track, entry);
        Drain();
        return entry;
    }
    // After a 2 s animation, a delay of -0.5 becomes 1.5, and -3 becomes -1 and is raised to 0. A
    // looping predecessor counts as one duration.
    entry->delay = delay <= 0 ? delay + last->animation().duration : delay;
    if (entry->delay < 0) entry->delay = 0;
    t.queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Track& t = tracks_[static_cast<std::size_t>(track)];
    t.queue.clear();
    if (t.current) {
        // The queued event shares ownership, so the entry outlives the reset below until its End
        // is reported.
        EndEntry(t.current);
        t.current.reset();
    }
    Drain();
}

void AnimationState::ClearTracks() {
    // Outside a listener each call drains its own events, so a listener may add tracks between two
    // calls; the size is read anew each time.
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].current.get();
}

// The track must already exist. The old entry's End is queued before the new one's Start, and the
// caller has to drain.
void AnimationState::SetCurrent(int track, TrackEntryPtr entry) {
    Track& t = tracks_[static_cast<std::size_t>(track)];
    if (t.current) EndEntry(t.current);
    t.current = std::move(entry);
    t.current->started_ = true;
    Queue(EventKind::Start, t.current);
}

void AnimationState::EndEntry(const TrackEntryPtr& entry) {
    // An entry reports its end at most once.
    if (entry->ended_) return;
    entry->ended_ = true;
    Queue(EventKind::End, entry);
}

void AnimationState::Queue(EventKind kind, const TrackEntryPtr& entry) { events_.emplace_back(kind, entry); }

namespace {
// Reports a completion when the entry reached its end (or the end of another loop).
bool ReachedEnd(TrackEntry& e, long long& loopsDone, bool& completedOnce, float trackTime) {
    const float duration = e.animation().duration;
    if (e.loop) {
        // With a 2 s loop, one loop done and track time 6.1, this gives 3: one report, and the
        // count moves to 3. A zero-length loop counts as a single loop, so it does not report
        // every frame.
        const long long loops = duration > 0 ? static_cast<long long>(std::floor(trackTime / duration)) : 1;
        if (loops <= loopsDone) return false;
        loopsDone = loops;  // several loops in one long frame are one report
        return true;
    }
    if (completedOnce || trackTime < duration) return false;
    completedOnce = true;
    return true;
}
}  // namespace

void AnimationState::Update(float delta) {
    // Written as a negated test so that NaN also becomes 0. The pass still runs then, so entries
    // already due are handled.
    if (!(delta > 0) || !std::isfinite(delta)) delta = 0;
    delta *= timeScale;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (!t.current) continue;
        TrackEntry* e = t.current.get();
        float d = delta * e->timeScale;
        if (e->delay > 0) {
            e->delay -= d;
            if (e->delay > 0) continue;
            // The part of the step beyond the delay is played: 0.1 s left and a step of 0.25 s
            // give 0.15 s.
            d = -e->delay;
            e->delay = 0;
        }
        e->trackTime_ += d;
        if (ReachedEnd(*e, e->loopsDone_, e->completedOnce_, e->trackTime_)) Queue(EventKind::Complete, t.current);
        // Queued entries start once the one before has played for their delay;
        // the time left over goes to the new one.
        while (!t.queue.empty() && t.current->trackTime_ >= t.queue.front()->delay) {
            // A current entry at 2.3 s whose follower waits 2.0 s hands over 0.3 s. If the next in
            // line waits only 0.2 s, it starts in this same pass with 0.1 s.
            TrackEntryPtr next = t.queue.front();
            t.queue.pop_front();
            const float over = t.current->trackTime_ - next->delay;
            // The wait is already served; left in place, the next Update would count it down again
            // and Apply would skip the entry.
            next->delay = 0;
            SetCurrent(static_cast<int>(i), next);
            next->trackTime_ = over;
            if (ReachedEnd(*next, next->loopsDone_, next->completedOnce_, next->trackTime_))
                Queue(EventKind::Complete, next);
        }
    }
    // Only after the loop, because a listener may resize tracks_ and invalidate the reference held
    // there.
    Drain();
}

// Tracks go in index order, so a higher one overwrites the bone values a lower one keyed. World
// transforms come last, from the finished local values.
void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetBonesToSetupPose();
    for (const Track& t : tracks_)
        if (t.current && t.current->delay <= 0) skeleton.Apply(t.current->animation(), t.current->AnimationTime());
    skeleton.UpdateWorldTransform();
}

void AnimationState::Drain() {
    // Listeners may set animations; what they cause is reported in the same pass.
    if (draining_) return;
    draining_ = true;
    // Indexed, with the size read each time, because listeners can append events and make the
    // vector reallocate; the pair is copied out for the same reason.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        auto [kind, entry] = events_[i];
        const TrackEntry::Listener* own = nullptr;
        const TrackEntry::Listener* all = nullptr;
        switch (kind) {
            case EventKind::Start:
                own = &entry->onStart;
                all = &onStart;
                break;
            case EventKind::Complete:
                own = &entry->onComplete;
                all = &onComplete;
                break;
            case EventKind::End:
                own = &entry->onEnd;
                all = &onEnd;
                break;
        }
        // Copies: a listener may replace itself.
        if (*own) {
            auto f = *own;
            f(*entry);
        }
        if (*all) {
            auto f = *all;
            f(*entry);
        }
    }
    events_.clear();
    draining_ = false;
}

}  // namespace engine
