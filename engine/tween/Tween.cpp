/*
 * Forwards calls on weak handles to the tween cores behind them. Apart from IsComplete, a call
 * treats a killed core as missing, so a dead handle answers zero, false or null, or does nothing.
 * Restart, Rewind and Complete are refused for a tween inside a sequence, because the sequence
 * moves its children itself. The Sequence builders return themselves to chain, and hand the
 * sequence shared ownership of the tweens they add.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"

namespace engine {

detail::TweenCore* TweenHandle::live() const {
    // Handles are used on the main thread only, where nothing frees a tween
    // while its handle's owner is running.
    auto s = core_.lock();
    return s && !s->killed ? s.get() : nullptr;
}

std::shared_ptr<detail::TweenCore> TweenHandle::core() const {
    auto s = core_.lock();
    return s && !s->killed ? s : nullptr;
}

bool TweenHandle::IsActive() const { return live() != nullptr; }

bool TweenHandle::IsPlaying() const {
    auto* c = live();
    if (!c || c->complete) return false;
    // Walks up through the parents, so a playing child counts as stopped when a sequence around it
    // is paused or killed.
    for (auto* p = c; p; p = p->parent)
        if (!p->playing || p->killed) return false;
    return true;
}

bool TweenHandle::IsComplete() const {
    // Bypasses live(), because auto-kill marks a finished tween as killed; the answer stays true
    // while something still holds the core, and turns false once it is freed.
    auto s = core_.lock();
    return s && s->complete;
}

float TweenHandle::Duration(bool includeLoops) const {
    auto* c = live();
    if (!c) return 0;
    if (!includeLoops) return c->duration;
    // Answered before FullDuration(), whose value for endless loops is the largest double and does
    // not fit a float. A 0.5 second tween with 3 loops gives 1.5.
    if (c->Infinite()) return -1;
    return static_cast<float>(c->FullDuration());
}

float TweenHandle::Elapsed() const {
    auto* c = live();
    return c ? static_cast<float>(c->position) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
    auto* c = live();
    return c ? c->completedLoops : 0;
}

void TweenHandle::Pause() {
    if (auto* c = live()) c->playing = false;
}

void TweenHandle::Play() {
    if (auto* c = live()) c->playing = true;
}

void TweenHandle::Restart() {
    auto* c = live();
    if (!c || c->parent) return;
    c->ResetToStart();
    c->playing = true;
}

void TweenHandle::Rewind() {
    auto* c = live();
    if (!c || c->parent) return;
    c->ResetToStart();
    c->playing = false;
}

void TweenHandle::Complete() {
    auto* c = live();
    if (!c || c->parent) return;
    auto keep = core_.lock();  // its callbacks may drop the last other reference
    c->Complete();
}

void TweenHandle::Kill(bool complete) {
    auto keep = core_.lock();
    if (!keep || keep->killed) return;
    if (keep->parent && complete) complete = false;  // a sequence's child has no end of its own
    keep->Kill(complete);
}

// ---------------------------------------------------------------- sequences

detail::SequenceCore* Sequence::seq() const { return dynamic_cast<detail::SequenceCore*>(live()); }

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto* s = seq()) {
        // A dead tween is logged and leaves the sequence as it was, while a dead sequence is
        // skipped in silence.
        if (auto t = tween.core())
            s->Insert(s->end(), t);
        else
            Log::Warning("A sequence was asked to append a tween that is gone");
    }
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto* s = seq()) {
        if (auto t = tween.core())
            s->Insert(s->lastStart(), t);
        else
            Log::Warning("A sequence was asked to join a tween that is gone");
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    if (auto* s = seq()) {
        if (auto t = tween.core())
            s->Insert(atSeconds, t);
        else
            Log::Warning("A sequence was asked to insert a tween that is gone");
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = seq()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = seq()) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // A tween without a delay appended next gets this same time and, as the sort is stable, is
    // handled after the callback.
    if (auto* s = seq()) s->InsertCallback(s->end(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto* s = seq()) s->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

}  // namespace engine
