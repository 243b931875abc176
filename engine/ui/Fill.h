#pragma once
// Which part of a filled image shows. Pure functions over the image's own
// unit square (u right, v up, both 0..1), so a renderer and a test see the
// same shape.
#include <vector>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

struct UiVertex {
    Vec2 position;  // screen pixels in a draw command; the unit square here
    Vec2 uv;        // where in the sprite (0, 0 bottom left; 1, 1 top right)
};

// The filled part as a list of triangles (three vertices each), position == uv.
std::vector<UiVertex> FillTriangles(FillMethod method, int origin, float amount, bool clockwise);
// Whether the point `uv` of the unit square is inside the filled part.
bool IsPointFilled(FillMethod method, int origin, float amount, bool clockwise, Vec2 uv);

}  // namespace engine::ui
