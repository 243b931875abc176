#pragma once
// Text in the world, at its object's transform: `fontSize` is the height of a
// line in world units; lines split at '\n'. The interface's text label draws
// through the same rasteriser (engine/render/TextRasteriser.h).
#include "engine/render/Drawable.h"
#include "engine/render/TextRasteriser.h"

namespace engine {

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"}, {TextAlignment::Right, "Right"}};
};

class TextRenderer : public Drawable {
public:
    std::string text;
    float fontSize = 0.5f;
    std::string font = TextRasteriser::kDefaultFont;
    bool bold = false;  // the font's "-Bold" face
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Center;

    TextStyle style() const;
    void Draw(DrawList& list) override;

    static void Describe(TypeInfo<TextRenderer>& t) {
        t.Inherit<Drawable>()
            .Field("text", &TextRenderer::text)
            .Field("fontSize", &TextRenderer::fontSize)
            .Field("font", &TextRenderer::font)
            .Field("bold", &TextRenderer::bold)
            .Field("color", &TextRenderer::color)
            .Field("alignment", &TextRenderer::alignment);
    }
};

}  // namespace engine
