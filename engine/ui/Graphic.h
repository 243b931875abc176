#pragma once
// The base of what a canvas draws (images, text labels): a colour with alpha
// and whether the interface raycast can hit it.
#include "engine/tween/TweenTargets.h"
#include "engine/ui/DrawCommand.h"
#include "engine/ui/UiComponent.h"

namespace engine::ui {

class RectTransform;
class UiSystem;

// What a graphic needs to describe itself for one frame.
struct GraphicDrawContext {
    const RectTransform* rect = nullptr;
    Rect local;  // the element's rectangle in its own space
    const Canvas* canvas = nullptr;
    const UiSystem* system = nullptr;
    float alpha = 1;  // the canvas groups' product
    bool clipped = false;
    Rect clip;
};

class Graphic : public UiComponent, public AlphaTarget {
public:
    UiKind uiKind() const override { return UiKind::Graphic; }

    Color color = Color::White();
    bool raycastTarget = true;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    // Appends this graphic's draw commands (none when nothing would show).
    virtual void AppendDrawCommands(const GraphicDrawContext& ctx, std::vector<UiDrawCommand>& out) const = 0;

    // The common part of a command: corners of `local` on the screen, colour
    // (with the groups' alpha), clip. Subclasses in other facilities build theirs from it.
    UiDrawCommand MakeCommand(const GraphicDrawContext& ctx, const Rect& local) const;
};

// Clips everything under its object to its rectangle.
class RectMask : public UiComponent {
public:
    UiKind uiKind() const override { return UiKind::Mask; }
};

}  // namespace engine::ui
