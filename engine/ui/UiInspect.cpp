/*
 * Reads an object's interface components into a JSON object for scripts and tests, adding a key
 * only when the component behind it is present.
 */
#include "engine/ui/UiInspect.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

std::optional<Vec2> UiScreenPoint(const SceneObject& o) {
    const auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenCenter();
}

Json InspectUi(const SceneObject& o) {
    Json out = Json::object();
    if (auto p = UiScreenPoint(o)) out["screen"] = Json::array({p->x, p->y});
    // The group's own alpha wins over the graphic's; the alpha of groups further up is not
    // multiplied in.
    const auto* group = o.GetComponent<CanvasGroup>();
    const auto* graphic = o.GetComponent<Graphic>();
    if (group)
        out["alpha"] = group->alpha;
    else if (graphic)
        out["alpha"] = graphic->color.a;
    if (const auto* label = o.GetComponent<TextLabel>()) out["text"] = label->text;
    if (const auto* image = o.GetComponent<Image>()) {
        out["sprite"] = image->sprite;
        if (image->type == ImageType::Filled) out["fill"] = image->fillAmount;
    }
    // Asks IsInteractable() instead of reading the field, so a disabled control or one blocked by
    // a canvas group reports false.
    if (const auto* s = o.GetComponent<Selectable>()) out["interactable"] = s->IsInteractable();
    if (const auto* t = o.GetComponent<Toggle>()) out["isOn"] = t->isOn();
    return out;
}

}  // namespace engine::ui
