#include "game/level/Pose.h"

#include "engine/core/SceneObject.h"

ENGINE_COMPONENT(Pose);

void Pose::Collect() {
    // Line drawings and skeletons are gathered here once their parts exist.
    collected_ = true;
}

void Pose::Start() {
    if (!collected_) Collect();
    // A pose first shown by FadeIn (its object was inactive until then) must
    // not hide itself the moment it starts.
    if (!isBefor && !shown_) Hide();
}

void Pose::Hide() { gameObject().SetActive(false); }

void Pose::FadeIn() {
    shown_ = true;
    gameObject().SetActive(true);
    actionFadeIn.Invoke();
}

void Pose::FadeOut() { gameObject().SetActive(false); }
