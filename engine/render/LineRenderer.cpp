/*
 * Builds the triangles of a polyline afresh on each call to Draw and keeps nothing between frames.
 * The points are first turned into pixels, then each segment becomes a quad, and discs stamped on
 * the points fill the gaps at corners. All of it goes to the draw list as one plain coloured
 * batch.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ENGINE_COMPONENT(LineRenderer);

void LineRenderer::Draw(DrawList& list) {
    // Written as `!(width > 0)` so that a NaN width is turned away too.
    if (points.empty() || !(width > 0) || color.a <= 0) return;
    const View& view = list.view();
    std::vector<Vec2> px;
    px.reserve(points.size() + 1);
    const Mat4& m = transform().localToWorldMatrix();
    for (const Vec3& p : points) px.push_back(view.ToPixels(useWorldSpace ? p : m.MultiplyPoint(p)));
    if (loop && px.size() > 2) px.push_back(px.front());
    // At least half a pixel to each side, so a very thin line still covers one pixel.
    const float half = std::max(0.5f, width * view.pixelsPerUnit() * 0.5f);

    std::vector<Vertex> v;
    std::vector<int> idx;
    auto vertex = [&](Vec2 p) {
        v.push_back(Vertex{p, color, {0, 0}});
        return static_cast<int>(v.size() - 1);
    };
    for (std::size_t i = 0; i + 1 < px.size(); ++i) {
        const Vec2 d = (px[i + 1] - px[i]).Normalized();
        // Repeated points give no direction, hence no normal; the points still get their discs.
        if (d.SqrLength() == 0) continue;
        const Vec2 n{-d.y * half, d.x * half};
        const int a = vertex(px[i] + n), b = vertex(px[i + 1] + n), c = vertex(px[i + 1] - n), e = vertex(px[i] - n);
        idx.insert(idx.end(), {a, b, c, a, c, e});
    }
    // Round joins and ends: a disc at every point, with enough sides to look round at its size.
    const int sides = std::clamp(static_cast<int>(half * 1.5f), 6, 24);
    for (const Vec2& p : px) {
        if (half < 1.5f) break;  // hairlines need no joins
        const int centre = vertex(p);
        const int first = static_cast<int>(v.size());
        for (int s = 0; s < sides; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
            vertex({p.x + std::cos(a) * half, p.y + std::sin(a) * half});
        }
        for (int s = 0; s < sides; ++s) idx.insert(idx.end(), {centre, first + s, first + (s + 1) % sides});
    }
    list.AddTriangles({}, std::move(v), std::move(idx));
}

}  // namespace engine
