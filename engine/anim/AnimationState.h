#pragma once
// Animations played on numbered tracks. Each track shows one animation at a
// time and may hold a queue of animations to follow; higher tracks are applied
// over lower ones. Every frame the bones go back to their setup pose and the
// tracks pose them again, so a bone no animation keys rests in its setup pose.
// Slot attachments and colours are only changed by animations that key them.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"

namespace engine {

class AnimationState;

class TrackEntry {
public:
    using Listener = std::function<void(TrackEntry&)>;

    const AnimationData& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    int trackIndex() const { return track_; }

    bool loop = false;
    float timeScale = 1;
    // Seconds the entry waits before it plays (for queued entries: after the
    // previous entry started).
    float delay = 0;

    // Seconds played since the entry started (grows past the animation's
    // duration). Setting it jumps there; loops skipped over are not reported.
    float TrackTime() const { return trackTime_; }
    void SetTrackTime(float seconds);
    // Where in the animation the pose comes from: wraps when looping, holds the last frame otherwise.
    float AnimationTime() const;
    // A non-looping entry that reached its end.
    bool IsComplete() const { return completedOnce_; }

    // Called when the entry starts playing, each time it reaches its end (every
    // loop), and when it stops being current (replaced, cleared or followed).
    // An entry set with SetAnimation has started before its caller can listen:
    // its onStart only serves queued entries (the state's onStart hears all).
    Listener onStart, onComplete, onEnd;

private:
    friend class AnimationState;
    const AnimationData* animation_ = nullptr;
    std::shared_ptr<const SkeletonData> owner_;  // keeps animation_ valid while the entry is held
    int track_ = 0;
    float trackTime_ = 0;
    long long loopsDone_ = 0;  // whole durations already reported
    bool completedOnce_ = false;
    bool started_ = false;
    bool ended_ = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    static constexpr int kMaxTracks = 16;

    // Plays `name` on the track at once, replacing what was there and dropping
    // its queue. Null (nothing changed) when there is no such animation.
    TrackEntryPtr SetAnimation(int track, const std::string& name, bool loop);
    // Queues `name` after the track's last entry; with a delay of 0 or less it
    // starts when the previous one ends (delay added to the previous duration).
    TrackEntryPtr AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    float timeScale = 1;
    // Listeners for every entry of this state, called after the entry's own.
    TrackEntry::Listener onStart, onComplete, onEnd;

    // Advances every track by `delta` seconds (times the scales) and reports
    // starts, completions and ends.
    void Update(float delta);
    // Poses the skeleton from the tracks (setup pose first) and updates its world transforms.
    void Apply(Skeleton& skeleton) const;

private:
    struct Track {
        TrackEntryPtr current;
        std::deque<TrackEntryPtr> queue;
    };
    enum class EventKind { Start, Complete, End };
    TrackEntryPtr MakeEntry(int track, const AnimationData& anim, bool loop);
    bool ValidTrack(int track, const char* what) const;
    void SetCurrent(int track, TrackEntryPtr entry);
    void EndEntry(const TrackEntryPtr& entry);
    void Queue(EventKind kind, const TrackEntryPtr& entry);
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<std::pair<EventKind, TrackEntryPtr>> events_;
    bool draining_ = false;
};

}  // namespace engine
