/*
 * Decides whether a control takes input from its own flags, then from the canvas groups on its
 * object and each ancestor.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const SceneObject* o = &gameObject(); o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* u = dynamic_cast<UiComponent*>(c.get());
            if (!u || u->uiKind() != UiKind::CanvasGroup || !u->enabled()) continue;
            auto* g = static_cast<CanvasGroup*>(u);
            if (!g->interactable) return false;
            // Acted on after the whole component loop, so another group on this object can still
            // refuse.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

}  // namespace engine::ui
