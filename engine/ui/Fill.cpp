/*
 * Turns a fill method, origin and amount into the visible part of the unit square, either as
 * triangles or as a yes-or-no test for one point. Horizontal and vertical fills are plain
 * rectangles. Radial fills take their centre, start angle, span and direction from RadialOf in
 * both functions, so the drawn shape and the point test agree.
 */
#include "engine/ui/Fill.h"

#include <cmath>

namespace engine::ui {
namespace {

constexpr float kEps = 1e-4f;

struct Radial {
    Vec2 centre;
    float start = 0;  // degrees, counter-clockwise from +u
    float total = 360;
    float dir = 1;  // +1 counter-clockwise, -1 clockwise
};

// The origin is clamped because it indexes four-entry tables. For Radial90 and Radial180 the start
// lies half the span to one side of the inward direction, so a clockwise Radial90 at origin 0
// starts at 45 + 45 = 90 degrees and runs down to 0.
Radial RadialOf(FillMethod method, int origin, bool clockwise) {
    const int o = std::clamp(origin, 0, 3);
    Radial r;
    r.dir = clockwise ? -1.0f : 1.0f;
    switch (method) {
        case FillMethod::Radial90: {
            static constexpr Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float diagonal[] = {45, -45, -135, 135};  // pointing into the square
            r.centre = corners[o];
            r.total = 90;
            r.start = diagonal[o] + (clockwise ? 45.0f : -45.0f);
            break;
        }
        case FillMethod::Radial180: {
            static constexpr Vec2 middles[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float inward[] = {90, 0, -90, 180};
            r.centre = middles[o];
            r.total = 180;
            r.start = inward[o] + (clockwise ? 90.0f : -90.0f);
            break;
        }
        default: {
            static constexpr float starts[] = {-90, 0, 90, 180};
            r.centre = {0.5f, 0.5f};
            r.total = 360;
            r.start = starts[o];
            break;
        }
    }
    return r;
}

// fmod keeps the sign of its input, so -45 stays negative and needs the added turn to become 315.
float Wrap360(float deg) {
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
}

// Where a ray from `c` at `deg` leaves the unit square.
Vec2 Exit(Vec2 c, float deg) {
    const float a = deg * kDeg2Rad;
    const Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    // A nearly zero component is skipped: for a ray running along the edge it starts on, rounding
    // noise could otherwise give distance 0 and collapse the ray.
    if (std::fabs(d.x) > 1e-7f) t = std::min(t, ((d.x > 0 ? 1.0f : 0.0f) - c.x) / d.x);
    if (std::fabs(d.y) > 1e-7f) t = std::min(t, ((d.y > 0 ? 1.0f : 0.0f) - c.y) / d.y);
    t = std::max(0.0f, t);
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

void Quad(std::vector<UiVertex>& out, float u0, float v0, float u1, float v1) {
    const Vec2 a{u0, v0}, b{u1, v0}, c{u1, v1}, d{u0, v1};
    for (Vec2 p : {a, b, c, a, c, d}) out.push_back({p, p});
}

}  // namespace

std::vector<UiVertex> FillTriangles(FillMethod method, int origin, float amount, bool clockwise) {
    std::vector<UiVertex> out;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return out;
    if (method == FillMethod::Horizontal) {
        if (origin == 1)
            Quad(out, 1 - amount, 0, 1, 1);
        else
            Quad(out, 0, 0, amount, 1);
        return out;
    }
    if (method == FillMethod::Vertical) {
        if (origin == 1)
            Quad(out, 0, 1 - amount, 1, 1);
        else
            Quad(out, 0, 0, 1, amount);
        return out;
    }
    const Radial r = RadialOf(method, origin, clockwise);
    const float sweep = r.total * amount;
    // The fan's rim: the start, every corner the sweep passes, the end.
    std::vector<float> offsets{0};
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        const Vec2 v = corner - r.centre;
        if (v.Length() < 1e-6f) continue;
        // Angle past the start, measured in the sweep's own direction. A clockwise Radial360 at
        // origin 0 starts at -90, so corner (0, 0) at -135 gets offset 45. At amount 0.25 the
        // sweep is 90 and only that corner is kept, giving two triangles.
        const float off = Wrap360((std::atan2(v.y, v.x) * kRad2Deg - r.start) * r.dir);
        // Corners on the start or end line would only add triangles without area.
        if (off > kEps && off < sweep - kEps) offsets.push_back(off);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(sweep);
    // The fan winds in the sweep's direction, so clockwise fills wind opposite to the triangles
    // from Quad.
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        const Vec2 p = Exit(r.centre, r.start + offsets[i] * r.dir);
        const Vec2 q = Exit(r.centre, r.start + offsets[i + 1] * r.dir);
        out.push_back({r.centre, r.centre});
        out.push_back({p, p});
        out.push_back({q, q});
    }
    return out;
}

bool IsPointFilled(FillMethod method, int origin, float amount, bool clockwise, Vec2 uv) {
    if (uv.x < -kEps || uv.x > 1 + kEps || uv.y < -kEps || uv.y > 1 + kEps) return false;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return false;
    switch (method) {
        case FillMethod::Horizontal: return origin == 1 ? uv.x >= 1 - amount - kEps : uv.x <= amount + kEps;
        case FillMethod::Vertical: return origin == 1 ? uv.y >= 1 - amount - kEps : uv.y <= amount + kEps;
        default: break;
    }
    const Radial r = RadialOf(method, origin, clockwise);
    const Vec2 v = uv - r.centre;
    // The centre has no angle to test; it counts as filled at any amount above 0.
    if (v.Length() < 1e-6f) return true;
    const float off = Wrap360((std::atan2(v.y, v.x) * kRad2Deg - r.start) * r.dir);
    // A point just behind the start line belongs to the start when the fill is whole.
    return off <= r.total * amount + kEps || (amount >= 1 && off >= 360 - kEps);
}

}  // namespace engine::ui
