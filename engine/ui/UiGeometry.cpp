/*
 * Computes triangles and text line quads from draw commands, keeping no state between calls.
 * ImageTriangles passes on the triangles a command carries or builds a quad from its corners;
 * ClipTriangles cuts such a list, trying ClipSquareQuad first and otherwise going triangle by
 * triangle through ClipEdge. Text takes its own path through PlaceTextLines, whose corners come in
 * the order QuadTriangles expects. ClipSquareQuad recognises a quad by the vertex order
 * QuadTriangles writes, so the two must change together.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>

namespace engine::ui {

std::vector<UiVertex> QuadTriangles(const Vec2 (&c)[4]) {
    // The corners arrive as bottom left, top left, top right, bottom right. Both triangles share
    // the bottom left to top right diagonal and run counter-clockwise with y up.
    const UiVertex bl{c[0], {0, 0}}, tl{c[1], {0, 1}}, tr{c[2], {1, 1}}, br{c[3], {1, 0}};
    return {bl, br, tr, bl, tr, tl};
}

std::vector<UiVertex> ImageTriangles(const UiDrawCommand& cmd) {
    if (cmd.filled || cmd.kind == UiDrawCommand::Kind::Mesh) return cmd.triangles;
    return QuadTriangles(cmd.corners);
}

namespace {

// One edge of the clip rectangle: keep points where `inside` holds.
template <typename Inside, typename Cross>
std::vector<UiVertex> ClipEdge(const std::vector<UiVertex>& poly, Inside inside, Cross cross) {
    std::vector<UiVertex> out;
    if (poly.empty()) return out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const UiVertex& a = poly[i];
        const UiVertex& b = poly[(i + 1) % poly.size()];
        const bool ia = inside(a.position), ib = inside(b.position);
        if (ia) out.push_back(a);
        if (ia != ib) {
            // One end is inside and the other is not, so they differ along the tested axis and the
            // division in `cross` is not by zero. A triangle with one corner outside becomes four
            // points; with two outside it stays at three.
            const float t = cross(a.position, b.position);
            out.push_back({Lerp(a.position, b.position, t), Lerp(a.uv, b.uv, t)});
        }
    }
    return out;
}

}  // namespace

namespace {

// A quad as QuadTriangles lays it out (bl, br, tr, bl, tr, tl), square to the
// axes, cut by the clip: still one rectangle, each corner pulled into the
// clip with its uv following. The drawing backends copy a rectangle whole;
// the polygons of a general cut go through their much slower triangle path.
bool ClipSquareQuad(const std::vector<UiVertex>& q, const Rect& clip, std::vector<UiVertex>& out) {
    // Six vertices could also be two unrelated triangles, so the shared corners must match exactly
    // in position and uv.
    if (q.size() != 6 || !(q[3].position == q[0].position) || !(q[4].position == q[2].position) ||
        !(q[3].uv == q[0].uv) || !(q[4].uv == q[2].uv))
        return false;
    const UiVertex &bl = q[0], &br = q[1], &tr = q[2], &tl = q[5];
    const bool square = bl.position.y == br.position.y && tl.position.y == tr.position.y &&
                        bl.position.x == tl.position.x && br.position.x == tr.position.x;
    // Either may be negative for a mirrored quad; the min and max below order the sides, while the
    // signed values keep the uv running the right way.
    const float dx = br.position.x - bl.position.x, dy = tl.position.y - bl.position.y;
    if (!square || dx == 0 || dy == 0) return false;
    const float x0 = std::max(std::min(bl.position.x, br.position.x), clip.x);
    const float x1 = std::min(std::max(bl.position.x, br.position.x), clip.xMax());
    const float y0 = std::max(std::min(bl.position.y, tl.position.y), clip.y);
    const float y1 = std::min(std::max(bl.position.y, tl.position.y), clip.yMax());
    out.clear();
    // True with an empty `out` means handled with nothing left to draw; false sends the caller to
    // the general path.
    if (x0 >= x1 || y0 >= y1) return true;  // wholly outside
    auto pulled = [&](const UiVertex& v) {
        const Vec2 p{std::clamp(v.position.x, x0, x1), std::clamp(v.position.y, y0, y1)};
        // These are the fractions of the way along each side. A quad from x 0 to 100 clipped at 25
        // gets s = 0.25 on its left side, so its uv starts a quarter of the way in.
        const float s = (p.x - bl.position.x) / dx, t = (p.y - bl.position.y) / dy;
        return UiVertex{p, bl.uv + (br.uv - bl.uv) * s + (tl.uv - bl.uv) * t};
    };
    const UiVertex a = pulled(bl), b = pulled(br), c = pulled(tr), d = pulled(tl);
    // Same layout as the input, so the result can be clipped again by this quick path.
    out = {a, b, c, a, c, d};
    return true;
}

}  // namespace

std::vector<UiVertex> ClipTriangles(const std::vector<UiVertex>& tris, const Rect& clip) {
    std::vector<UiVertex> out;
    if (ClipSquareQuad(tris, clip, out)) return out;
    const float x0 = clip.x, x1 = clip.xMax(), y0 = clip.y, y1 = clip.yMax();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const UiVertex* t = &tris[i];
        bool allIn = true;
        for (int k = 0; k < 3; ++k) allIn = allIn && clip.Contains(t[k].position);
        if (allIn) {
            out.insert(out.end(), t, t + 3);
            continue;
        }
        // The four sides cut in turn, each working on what the last one left. A side adds at most
        // one point to a convex polygon, so at most seven come out.
        std::vector<UiVertex> poly{t[0], t[1], t[2]};
        poly = ClipEdge(
            poly, [&](Vec2 p) { return p.x >= x0; }, [&](Vec2 a, Vec2 b) { return (x0 - a.x) / (b.x - a.x); });
        poly = ClipEdge(
            poly, [&](Vec2 p) { return p.x <= x1; }, [&](Vec2 a, Vec2 b) { return (x1 - a.x) / (b.x - a.x); });
        poly = ClipEdge(
            poly, [&](Vec2 p) { return p.y >= y0; }, [&](Vec2 a, Vec2 b) { return (y0 - a.y) / (b.y - a.y); });
        poly = ClipEdge(
            poly, [&](Vec2 p) { return p.y <= y1; }, [&](Vec2 a, Vec2 b) { return (y1 - a.y) / (b.y - a.y); });
        // A fan around the first point: five points give three triangles, and an empty polygon
        // gives none.
        for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
            out.push_back(poly[0]);
            out.push_back(poly[k]);
            out.push_back(poly[k + 1]);
        }
    }
    return out;
}

std::vector<TextLinePlacement> PlaceTextLines(const UiDrawCommand& cmd, const std::vector<float>& widths) {
    std::vector<TextLinePlacement> out;
    const float w = cmd.rect.width, h = cmd.rect.height;
    if (w <= 0 && h <= 0) return out;
    const Vec2 o = cmd.corners[0];
    // With no width or height there is no side to take a direction from, so the screen axis is
    // used.
    const Vec2 ux = w > 0 ? (cmd.corners[3] - o) / w : Vec2{1, 0};  // one pixel along the label
    const Vec2 uy = h > 0 ? (cmd.corners[1] - o) / h : Vec2{0, 1};
    // The alignments count across each row, then down: 5 gives column 2 and row 1, which is right
    // and middle.
    const int a = static_cast<int>(cmd.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float lh = cmd.lineHeight;
    // In a height of 100, a block of 60 starts at 100 for upper, 80 for middle and 60 for lower. A
    // block taller than the rectangle sticks out rather than being cut.
    const float block = lh * static_cast<float>(cmd.lines.size());
    // Top of the block, measured up from the rectangle's bottom.
    float top = row == 0 ? h : row == 1 ? (h + block) * 0.5f : block;
    for (std::size_t i = 0; i < cmd.lines.size(); ++i) {
        // A line with no measured width is still placed, with zero width, so the result matches
        // the command's lines index for index.
        const float lw = i < widths.size() ? widths[i] : 0.0f;
        const float left = column == 0 ? 0.0f : column == 1 ? (w - lw) * 0.5f : w - lw;
        const float bottom = top - lh;
        TextLinePlacement p;
        p.corners[0] = o + ux * left + uy * bottom;
        p.corners[1] = o + ux * left + uy * top;
        p.corners[2] = o + ux * (left + lw) + uy * top;
        p.corners[3] = o + ux * (left + lw) + uy * bottom;
        out.push_back(p);
        top = bottom;
    }
    return out;
}

}  // namespace engine::ui
