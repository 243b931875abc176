#pragma once
// A text label: a string drawn in the element's rectangle at a font size, with
// an alignment, wrapped to the rectangle's width (or not), lines that do not
// fit cut off (or not). With best fit, a text too long for its rectangle first
// shrinks, one size at a time from `fontSize` down to `resizeTextMinSize`, until
// its lines fit unwrapped; only a text that still does not fit at the floor
// wraps, at the floor size.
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
    int resizeTextMinSize = 10;  // best fit's floor

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    // The font size the text is drawn at in a `width` x `height` rectangle
    // (canvas units): `fontSize`, or with best fit the size that fits.
    int FittedFontSize(float width, float height, const TextMeasurer& measurer) const;
    // The lines as drawn at `fontSize` in a rectangle `width` wide, with `measurer`.
    std::vector<std::string> WrapLines(float width, const TextMeasurer& measurer) const;
    // Height the text needs at `width` (at `fontSize`).
    float PreferredHeight(float width, const TextMeasurer& measurer) const;

    void AppendDrawCommands(const GraphicDrawContext& ctx, std::vector<UiDrawCommand>& out) const override;

    static void Describe(TypeInfo<TextLabel>& t);

private:
    std::vector<std::string> WrapLinesAt(float size, float width, const TextMeasurer& measurer) const;

    // The last fitted size and what it was fitted for: a label redrawn unchanged
    // every frame measures its text only once.
    struct FitCache {
        std::string text, font;
        float width = -1, height = -1;
        int fontSize = 0, minSize = 0;
        float lineSpacing = 0;
        const TextMeasurer* measurer = nullptr;
        int size = 0;
    };
    mutable FitCache fit_;
};

}  // namespace engine::ui
