/*
 * Collects one view's triangles in target pixels and hands them to a backend in drawing order.
 * Begin sets the view and empties the list, SetKey supplies the sorting values stamped on whatever
 * is added next, and Flush sorts, draws and empties. Sprites and text are rasterised at the size
 * they cover on the target, then become quads that end in AddTriangles. World corners are
 * converted at submission, so Begin must come before them.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace engine {

void DrawList::Begin(const View& view) {
    view_ = view;
    items_.clear();
    seq_ = 0;
}

void DrawList::SetKey(int sortingOrder, float z, int sceneIndex) {
    order_ = sortingOrder;
    z_ = z;
    sceneIndex_ = sceneIndex;
}

void DrawList::AddTriangles(TextureSource texture, std::vector<Vertex> vertices, std::vector<int> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    items_.push_back(
        Item{order_, z_, sceneIndex_, seq_++, std::move(texture), std::move(vertices), std::move(indices)});
}

// Edges count as touching: on a target 800 wide, bounds ending at x 0 or starting at x 800 still
// pass.
bool DrawList::Visible(Vec2 min, Vec2 max) const {
    return max.x >= 0 && max.y >= 0 && min.x <= static_cast<float>(view_.targetWidth) &&
           min.y <= static_cast<float>(view_.targetHeight);
}

void DrawList::AddQuad(TextureSource texture, const Vec3 (&corners)[4], Color color, Vec2 uvMin, Vec2 uvMax) {
    // Texture v runs down the picture; world y runs up.
    const Vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    std::vector<Vertex> v(4);
    for (int i = 0; i < 4; ++i) v[i] = Vertex{view_.ToPixels(corners[i]), color, uvs[i]};
    AddTriangles(std::move(texture), std::move(v), {0, 1, 2, 0, 2, 3});
}

void DrawList::AddSpriteQuad(Sprite& sprite, const Vec3 (&corners)[4], Color color, bool flipX, bool flipY) {
    if (sprite.missing() || color.a <= 0) return;
    Vec2 px[4];
    // The bounds start inverted, so the first corner replaces both.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
        px[i] = view_.ToPixels(corners[i]);
        lo = {std::min(lo.x, px[i].x), std::min(lo.y, px[i].y)};
        hi = {std::max(hi.x, px[i].x), std::max(hi.y, px[i].y)};
    }
    if (!Visible(lo, hi)) return;
    // Edge lengths, not the bounds, give the raster size: a 100 by 50 quad turned a quarter still
    // asks for 100 by 50.
    const float w = Vec2::Distance(px[0], px[1]), h = Vec2::Distance(px[0], px[3]);
    if (w < 0.5f && h < 0.5f) return;
    auto raster = sprite.RasterFor(w, h);
    if (!raster) return;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    if (flipX) std::swap(uvMin.x, uvMax.x);
    if (flipY) std::swap(uvMin.y, uvMax.y);
    AddQuad(TextureSource{raster, nullptr}, corners, color, uvMin, uvMax);
}

void DrawList::AddSprite(Sprite& sprite, const Mat4& m, Color color, bool flipX, bool flipY, Vec2 size) {
    // A size with one side zero, such as {2, 0}, also falls back to the sprite's own size.
    const Vec2 half = (size.x > 0 && size.y > 0 ? size : sprite.worldSize()) * 0.5f;
    const Vec3 corners[4] = {m.MultiplyPoint({-half.x, -half.y, 0}), m.MultiplyPoint({half.x, -half.y, 0}),
                             m.MultiplyPoint({half.x, half.y, 0}), m.MultiplyPoint({-half.x, half.y, 0})};
    AddSpriteQuad(sprite, corners, color, flipX, flipY);
}

void DrawList::AddText(const std::string& text, const TextStyle& style, float lineHeight, const Mat4& m, Color color) {
    // Written as a negation so that a NaN line height is refused too.
    if (text.empty() || color.a <= 0 || !(lineHeight > 0)) return;
    // The font's pixel size follows how tall a line lands on the target, so text stays sharp at any scale.
    const float yScale = Vec3(m.m[1][0], m.m[1][1], m.m[1][2]).Length();
    const float wanted = lineHeight * yScale * view_.pixelsPerUnit();
    if (wanted < 1) return;
    TextStyle s = style;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(wanted)));
    auto raster = TextRasteriser::Get().Rasterise(text, s);
    if (!raster) return;
    // Divides by the rounded pixel size actually rasterised, so rounding does not change the
    // text's size in the world.
    const float k = lineHeight / static_cast<float>(s.pixelSize);  // local units per picture pixel
    const float w = raster->width() * k, h = raster->height() * k;
    const float x0 = style.alignment == TextAlignment::Left ? 0 : style.alignment == TextAlignment::Right ? -w : -w / 2;
    const Vec3 corners[4] = {m.MultiplyPoint({x0, -h / 2, 0}), m.MultiplyPoint({x0 + w, -h / 2, 0}),
                             m.MultiplyPoint({x0 + w, h / 2, 0}), m.MultiplyPoint({x0, h / 2, 0})};
    AddQuad(TextureSource{raster, nullptr}, corners, color);
}

void DrawList::Flush(RenderBackend& backend, bool sorted) {
    if (sorted)
        std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            if (a.sceneIndex != b.sceneIndex) return a.sceneIndex < b.sceneIndex;
            // Sequence numbers are unique within the list, so no two items tie and the unstable
            // std::sort still gives one fixed order.
            return a.seq < b.seq;
        });
    for (const Item& it : items_) backend.DrawTriangles(it.texture, it.vertices, it.indices);
    items_.clear();
    seq_ = 0;
}

}  // namespace engine
