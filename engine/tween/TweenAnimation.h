#pragma once
// A tween configured on a scene object in a template:
//
//   { "type": "TweenAnimation", "kind": "LocalMove", "endValue": [0, 1.5, 0], "duration": 0.5,
//     "ease": "OutBack", "id": "Out", "autoPlay": false,
//     "onComplete": [ { "target": "", "call": "OnTap.CallWin" } ] }
//
// It plays on the object itself (its transform, or the alpha or fill
// component on it) from the value the object has when it starts. It plays when
// enabled (object activation or `setEnabled(true)`) if `autoPlay` is set, each
// time from the start; disabling it stops it where it is.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class TweenAnimationKind { Move, LocalMove, Scale, Rotate, LocalRotate, Fade, Fill };

template <>
struct EnumNames<TweenAnimationKind> {
    static constexpr std::pair<TweenAnimationKind, const char*> values[] = {
        {TweenAnimationKind::Move, "Move"},
        {TweenAnimationKind::LocalMove, "LocalMove"},
        {TweenAnimationKind::Scale, "Scale"},
        {TweenAnimationKind::Rotate, "Rotate"},
        {TweenAnimationKind::LocalRotate, "LocalRotate"},
        {TweenAnimationKind::Fade, "Fade"},
        {TweenAnimationKind::Fill, "Fill"}};
};

// An end value: a number or [x, y] or [x, y, z]. A number scales every axis
// alike, turns about z, or is the alpha or fill amount.
struct TweenValue {
    Vec3 value{0, 0, 0};
    bool scalar = false;
    bool operator==(const TweenValue&) const = default;
};

template <>
struct FieldCodec<TweenValue> {
    static bool Read(const Json& j, TweenValue& v, LoadContext& c);
    static Json Write(const TweenValue& v);
};

class TweenAnimation : public Component {
public:
    TweenAnimationKind kind = TweenAnimationKind::Move;
    TweenValue endValue;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    EaseCurve curve;  // when it has keys, used instead of `ease`
    int loops = 1;    // -1: forever
    LoopType loopType = LoopType::Restart;
    std::string id;
    bool autoPlay = true;
    bool autoKill = true;  // free the tween when it ends (a later Restart makes a new one)
    bool relative = false;
    bool unscaled = false;
    EventList onComplete;

    // From the start, whatever it was doing.
    void Restart();
    // Restarts every tween animation on this object whose id is `animationId`.
    void RestartById(std::string animationId);
    // Resumes a paused animation, or plays it from the start.
    void Play();
    void Pause();
    // Back to the start and paused.
    void Rewind();
    // To the end at once (its on-complete runs).
    void Complete();
    bool IsPlaying() const { return tween_.IsPlaying(); }
    const Tween& tween() const { return tween_; }

    static void Describe(TypeInfo<TweenAnimation>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Build();
    bool ReadValue(Vec3& out) const;
    void WriteValue(Vec3 v);
    Vec3 End() const;

    Tween tween_;
    Vec3 start_;
    bool hasStart_ = false;
};

}  // namespace engine
