/*
 * Shows and hides a pose as a whole by activating its object, while fading its skeletons in. Each
 * path that needs the child lists gathers them first if Start has not done so, so FadeIn and Hide
 * may be called before Start.
 */
#include "game/level/Pose.h"

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "game/foundation/TaskUtil.h"

ENGINE_COMPONENT(Pose);

void Pose::Collect() {
    lines.clear();
    anim.clear();
    for (auto* l : gameObject().GetComponentsInChildren<engine::LineRenderer>(true))
        lines.push_back(l->ref<engine::LineRenderer>());
    for (auto* a : gameObject().GetComponentsInChildren<engine::SkeletonPlayer>(true))
        anim.push_back(a->ref<engine::SkeletonPlayer>());
    collected_ = true;
}

void Pose::Start() {
    if (!collected_) Collect();
    // A pose first shown by FadeIn (its object was inactive until then) must
    // not hide itself the moment it starts.
    if (!isBefor && !shown_) Hide();
}

void Pose::Hide() {
    if (!collected_) Collect();
    for (auto& a : anim)
        if (engine::SkeletonPlayer* s = a.get()) s->SetAlpha(0);
    gameObject().SetActive(false);
}

void Pose::FadeIn() {
    if (!collected_) Collect();
    // Set before the object is activated, because Start reads it and would otherwise hide the pose
    // again.
    shown_ = true;
    gameObject().SetActive(true);
    for (auto& l : lines)
        if (engine::LineRenderer* line = l.get()) line->setEnabled(true);
    for (auto& a : anim)
        if (engine::SkeletonPlayer* s = a.get()) TaskUtil::FadeSkeleton(this, s, duration, true, nullptr);
    // Invoked right after the fades are requested, without waiting for duration to pass.
    actionFadeIn.Invoke();
}

// Switches off at once; unlike Hide, it leaves the skeletons' alpha as it is.
void Pose::FadeOut() { gameObject().SetActive(false); }
