#pragma once
// A text label: a string drawn in the element's rectangle at a font size, with
// an alignment, wrapped to the rectangle's width (or not), lines that do not
// fit cut off (or not). Best fit is not supported.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class TextLabel : public Graphic {
public:
    std::string text;
    std::string font;  // empty: the default font
    int fontSize = 40;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    // The lines as drawn in a rectangle `width` wide (canvas units), with `measurer`.
    std::vector<std::string> WrapLines(float width, const TextMeasurer& measurer) const;
    // Height the text needs at `width`.
    float PreferredHeight(float width, const TextMeasurer& measurer) const;

    void AppendDrawCommands(const GraphicDrawContext& ctx, std::vector<UiDrawCommand>& out) const override;

    static void Describe(TypeInfo<TextLabel>& t);

protected:
    void Awake() override;
};

}  // namespace engine::ui
