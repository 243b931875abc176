/*
 * Hands a world text to the draw list with its style, line height and matrix.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

ENGINE_COMPONENT(TextRenderer);

TextStyle TextRenderer::style() const {
    TextStyle s;
    // A name that already contains "-Bold" is kept, so the suffix is not doubled.
    s.font = bold && font.find("-Bold") == std::string::npos ? font + "-Bold" : font;
    s.alignment = alignment;
    return s;
}

void TextRenderer::Draw(DrawList& list) {
    list.AddText(text, style(), fontSize, transform().localToWorldMatrix(), color);
}

}  // namespace engine
