#pragma once
// The common base of the interface's components, so the canvas can sort an
// object's components into their roles with one cast each.
#include "engine/core/Component.h"

namespace engine::ui {

enum class UiKind { RectTransform, Graphic, CanvasGroup, Canvas, Mask, Other };

class UiComponent : public Component {
public:
    virtual UiKind uiKind() const { return UiKind::Other; }
};

}  // namespace engine::ui
