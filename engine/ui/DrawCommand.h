#pragma once
// What a canvas asks the renderer to draw, in order. Everything is in screen
// pixels with the origin at the bottom left and y up, colours carry the
// alpha of the canvas groups above, and a clip rectangle (from a scroll view
// or a mask) limits where anything may show.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Fill.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class SceneObject;
class Camera;
class RenderTexture;
}  // namespace engine

namespace engine::ui {

class Canvas;

struct UiDrawCommand {
    // Image: a sprite (or plain colour) over the quad, or its fill's triangles.
    // Text: lines of text in the quad. Mesh: `triangles` with `sprite`, as
    // given (what a component drawing its own shapes on a canvas submits).
    enum class Kind { Image, Text, Mesh };
    Kind kind = Kind::Image;
    const SceneObject* object = nullptr;  // who asked (valid during the frame only)
    Color color;
    // The element's quad: bottom left, top left, top right, bottom right.
    Vec2 corners[4];
    // The same quad as an unrotated rectangle turned by `rotation` degrees
    // (counter-clockwise) about its centre.
    Rect rect;
    float rotation = 0;
    bool clipped = false;
    Rect clip;

    // Images.
    std::string sprite;                      // resource path; empty: a plain coloured quad (or the texture)
    std::shared_ptr<RenderTexture> texture;  // a render texture shown instead of a sprite
    bool filled = false;                     // a filled image: draw `triangles`, not the whole quad
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    std::vector<UiVertex> triangles;  // filled image: the visible part; mesh: the shape (screen pixels, sprite uv)

    // Text.
    std::string text;
    std::vector<std::string> lines;  // already wrapped to the rectangle
    std::string font;                // empty: the default font
    float fontSize = 0;              // pixels
    float lineHeight = 0;            // pixels between baselines
    TextAnchor alignment = TextAnchor::UpperLeft;
    float wrapWidth = 0;  // pixels; 0 when the text does not wrap
};

struct CanvasDrawList {
    const Canvas* canvas = nullptr;
    const Camera* camera = nullptr;
    int sortingOrder = 0;
    std::vector<UiDrawCommand> commands;
};

}  // namespace engine::ui
