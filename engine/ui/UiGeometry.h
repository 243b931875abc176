#pragma once
// Turning draw commands into triangles a backend can draw: the quad of an
// image, clipping to a scroll view's rectangle, and where each line of a text
// label goes. Screen pixels, origin bottom left, y up; uv (0, 0) is the
// sprite's bottom left.
#include <vector>

#include "engine/ui/DrawCommand.h"

namespace engine::ui {

// The triangles of an image or mesh command: a mesh's own, a fill's visible part, else the whole quad.
std::vector<UiVertex> ImageTriangles(const UiDrawCommand& cmd);
// Triangles (three vertices each) cut to `clip`, uv carried along.
std::vector<UiVertex> ClipTriangles(const std::vector<UiVertex>& triangles, const Rect& clip);

// One line of a text label: its quad on the screen (bottom left, top left,
// top right, bottom right), `width` pixels wide and the label's line height tall.
struct TextLinePlacement {
    Vec2 corners[4];
};
// Places the command's lines, each `widths[i]` pixels wide, by the alignment
// inside the command's rectangle (turned with it).
std::vector<TextLinePlacement> PlaceTextLines(const UiDrawCommand& cmd, const std::vector<float>& widths);
// The quad of one line as two triangles with the whole picture's uv.
std::vector<UiVertex> QuadTriangles(const Vec2 (&corners)[4]);

}  // namespace engine::ui
