#pragma once
// A canvas group: its alpha multiplies everything drawn under it; it can make
// the controls under it not interactable and hide them from the raycast.
#include "engine/core/TypeInfo.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/UiComponent.h"

namespace engine::ui {

class CanvasGroup : public UiComponent, public AlphaTarget {
public:
    UiKind uiKind() const override { return UiKind::CanvasGroup; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = std::clamp(a, 0.0f, 1.0f); }
    void SetInteractable(bool v) { interactable = v; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }

    static void Describe(TypeInfo<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
            .Method("SetAlpha", &CanvasGroup::SetAlpha)
            .Method("SetInteractable", &CanvasGroup::SetInteractable)
            .Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
    }
};

}  // namespace engine::ui
