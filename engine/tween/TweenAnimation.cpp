/*
 * Plays one configured tween on the object that owns the component. Build turns the fields into a
 * fresh tween, replacing the one before, and the control methods work through that single handle.
 * The value read at the first start is kept for the component's life and written back before a
 * restart, so replays do not drift. Enabling may start the tween; disabling or destroying kills
 * it, since its callbacks point back to this component.
 */
#include "engine/tween/TweenAnimation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"

namespace engine {

ENGINE_COMPONENT(TweenAnimation);

bool FieldCodec<TweenValue>::Read(const Json& j, TweenValue& v, LoadContext& c) {
    if (j.is_number()) {
        // A single number fills all three parts and is marked scalar; End() later decides what it
        // means for the kind, which may not be loaded yet here.
        const float f = j.get<float>();
        if (!std::isfinite(f)) return c.Fail("expected a finite number");
        v = TweenValue{{f, f, f}, true};
        return true;
    }
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
        // Parsed into a local first, so a bad element leaves the caller's value untouched.
        Vec3 out;
        float* parts[3] = {&out.x, &out.y, &out.z};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return c.Fail("expected a number, [x, y] or [x, y, z]");
            *parts[i] = j[i].get<float>();
        }
        v = TweenValue{out, false};
        return true;
    }
    return c.Fail("expected a number, [x, y] or [x, y, z]");
}

Json FieldCodec<TweenValue>::Write(const TweenValue& v) {
    // The scalar mark survives saving: 2 is written as 2 and not as [2, 2, 2], which End() would
    // treat differently for a move or a turn.
    if (v.scalar) return v.value.x;
    return Json::array({v.value.x, v.value.y, v.value.z});
}

void TweenAnimation::Describe(TypeInfo<TweenAnimation>& t) {
    // These strings are the names that templates and event lists use, so renaming one breaks
    // existing data even when the member keeps its name.
    t.Field("kind", &TweenAnimation::kind)
        .Field("endValue", &TweenAnimation::endValue)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("curve", &TweenAnimation::curve)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("id", &TweenAnimation::id)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("autoKill", &TweenAnimation::autoKill)
        .Field("relative", &TweenAnimation::relative)
        .Field("unscaled", &TweenAnimation::unscaled)
        .Field("onComplete", &TweenAnimation::onComplete)
        .Method("Restart", &TweenAnimation::Restart)
        .Method("RestartById", &TweenAnimation::RestartById)
        .Method("Play", &TweenAnimation::Play)
        .Method("Pause", &TweenAnimation::Pause)
        .Method("Rewind", &TweenAnimation::Rewind)
        .Method("Complete", &TweenAnimation::Complete);
}

// Spreads a scalar by kind: 90 becomes (0, 0, 90) for a rotation and 2 becomes (2, 2, 0) for a
// move. Scale keeps it on all three axes, while fade and fill read x alone.
Vec3 TweenAnimation::End() const {
    const Vec3 v = endValue.value;
    if (!endValue.scalar) return v;
    switch (kind) {
        case TweenAnimationKind::Rotate:
        case TweenAnimationKind::LocalRotate: return {0, 0, v.x};
        case TweenAnimationKind::Move:
        case TweenAnimationKind::LocalMove: return {v.x, v.x, 0};
        default: return v;
    }
}

// Reads the same property that WriteValue sets, with alpha and fill carried in x. Returns false
// and leaves `out` alone when the object lacks the needed component. A new kind needs a case here,
// in WriteValue and in Build.
bool TweenAnimation::ReadValue(Vec3& out) const {
    Transform& t = transform();
    switch (kind) {
        case TweenAnimationKind::Move: out = t.position(); return true;
        case TweenAnimationKind::LocalMove: out = t.localPosition(); return true;
        case TweenAnimationKind::Scale: out = t.localScale(); return true;
        case TweenAnimationKind::Rotate: out = t.eulerAngles(); return true;
        case TweenAnimationKind::LocalRotate: out = t.localEulerAngles(); return true;
        case TweenAnimationKind::Fade:
            if (auto* a = gameObject().GetComponent<AlphaTarget>()) {
                out = {a->GetAlpha(), 0, 0};
                return true;
            }
            return false;
        case TweenAnimationKind::Fill:
            if (auto* f = gameObject().GetComponent<FillTarget>()) {
                out = {f->GetFillAmount(), 0, 0};
                return true;
            }
            return false;
    }
    return false;
}

void TweenAnimation::WriteValue(Vec3 v) {
    Transform& t = transform();
    switch (kind) {
        case TweenAnimationKind::Move: t.setPosition(v); break;
        case TweenAnimationKind::LocalMove: t.setLocalPosition(v); break;
        case TweenAnimationKind::Scale: t.setLocalScale(v); break;
        case TweenAnimationKind::Rotate: t.setEulerAngles(v); break;
        case TweenAnimationKind::LocalRotate: t.setLocalEulerAngles(v); break;
        case TweenAnimationKind::Fade:
            if (auto* a = gameObject().GetComponent<AlphaTarget>()) a->SetAlpha(v.x);
            break;
        case TweenAnimationKind::Fill:
            if (auto* f = gameObject().GetComponent<FillTarget>()) f->SetFillAmount(v.x);
            break;
    }
}

bool TweenAnimation::Build() {
    // Two tweens must not drive the same property. This kill does not complete the old one, so
    // onComplete stays quiet.
    tween_.Kill();
    Transform& t = transform();
    const Vec3 end = End();
    switch (kind) {
        case TweenAnimationKind::Move: tween_ = Tweens::Move(t, end, duration); break;
        case TweenAnimationKind::LocalMove: tween_ = Tweens::LocalMove(t, end, duration); break;
        case TweenAnimationKind::Scale: tween_ = Tweens::Scale(t, end, duration); break;
        case TweenAnimationKind::Rotate: tween_ = Tweens::Rotate(t, end, duration); break;
        case TweenAnimationKind::LocalRotate: tween_ = Tweens::LocalRotate(t, end, duration); break;
        case TweenAnimationKind::Fade:
            if (auto* a = gameObject().GetComponent<AlphaTarget>()) {
                tween_ = Tweens::Fade(*a, end.x, duration);
                break;
            }
            Log::Warning(Str("TweenAnimation on '", gameObject().Path(),
                             "': a fade needs a component with an alpha (image, canvas group, text label, skeleton)"));
            // The handle still refers to the killed tween or to none, so later calls on it do
            // nothing.
            return false;
        case TweenAnimationKind::Fill:
            if (auto* f = gameObject().GetComponent<FillTarget>()) {
                tween_ = Tweens::Fill(*f, end.x, duration);
                break;
            }
            Log::Warning(Str("TweenAnimation on '", gameObject().Path(), "': a fill needs a filled image"));
            return false;
    }
    // Delay and relative are accepted only until the tween has begun, so they are set here,
    // straight after creation.
    tween_.SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetRelative(relative)
        .SetUnscaled(unscaled)
        .SetAutoKill(autoKill)
        .SetId(id)
        .SetLink(ref<Component>())
        .OnStart([this] {
            // The first start is where every later restart begins.
            if (!hasStart_) hasStart_ = ReadValue(start_);
        })
        .OnComplete([this] { onComplete.Invoke(); });
    // Only one is set, because setting a named ease would clear the curve.
    if (!curve.empty())
        tween_.SetEase(curve);
    else
        tween_.SetEase(ease);
    return tween_.IsActive();
}

void TweenAnimation::Restart() {
    tween_.Kill();
    // Must come before Build, so that the new tween starts from the first start value. A relative
    // move of 2 from 0 then ends at 2 on every replay, not at 4 on the second. Before any start
    // there is nothing to write, and the object stays where it is.
    if (hasStart_) WriteValue(start_);
    Build();
}

void TweenAnimation::RestartById(std::string animationId) {
    // Collected first: a restart may run event lists that change the object.
    std::vector<Ref<TweenAnimation>> matching;
    // Ids need not be unique, and an empty argument matches the animations that have no id.
    for (TweenAnimation* a : gameObject().GetComponents<TweenAnimation>())
        if (a->id == animationId) matching.push_back(a->ref<TweenAnimation>());
    for (auto& a : matching)
        if (a) a->Restart();
}

void TweenAnimation::Play() {
    // Without auto-kill a finished tween is still active, so the second test sends it to Restart
    // instead of resuming it at its end.
    if (tween_.IsActive() && !tween_.IsComplete()) {
        tween_.Play();
        return;
    }
    Restart();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Rewind() {
    // The tween is dropped, not paused, so a later Play goes through Restart and waits out the
    // delay again.
    tween_.Kill();
    if (hasStart_) WriteValue(start_);
}

void TweenAnimation::Complete() {
    // With nothing active a new tween is built just to be finished, so onComplete still runs. One
    // that loops forever is left playing, as it has no end.
    if (!tween_.IsActive()) Restart();
    tween_.Complete();
}

void TweenAnimation::OnEnable() {
    if (autoPlay) Restart();
}

// Leaves the property where it is; the stored start value remains, so enabling again with autoPlay
// set begins from there.
void TweenAnimation::OnDisable() { tween_.Kill(); }

void TweenAnimation::OnDestroy() { tween_.Kill(); }

}  // namespace engine
