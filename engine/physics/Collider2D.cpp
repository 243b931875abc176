/*
 * Puts 2D colliders in and out of the physics world as they are enabled and disabled, and
 * describes each one as convex pieces or a circle in local space. The world compares a collider's
 * key with the one it last built from and asks for the shape again when they differ. A polygon's
 * outline is cleaned, turned counter-clockwise and, if need be, cut into triangles on the way.
 */
#include "engine/physics/Collider2D.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider2D);
ENGINE_COMPONENT(CircleCollider2D);
ENGINE_COMPONENT(PolygonCollider2D);

namespace {
std::size_t Mix(std::size_t seed, float v) {
    return seed ^ (std::bit_cast<std::uint32_t>(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Twice the signed area of the triangle o, a, b, positive for a left turn at a. For (0, 0), (1,
// 0), (1, 1) it is 1 * 1 - 0 * 1 = 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// The triangle must be counter-clockwise; a point on its border counts as inside.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool WarnUnusable(const Component& c, const char* what) {
    Log::Warning(Str("'", c.gameObject().Path(), "': ", c.typeName(), " ", what, "; it collides with nothing"));
    return false;
}
}  // namespace

std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> poly, int maxVertices) {
    // Drop repeated points (a closed outline often repeats its first point).
    std::vector<Vec2> clean;
    for (Vec2 p : poly)
        if (clean.empty() || (p - clean.back()).SqrLength() > 1e-12f) clean.push_back(p);
    while (clean.size() > 1 && (clean.front() - clean.back()).SqrLength() <= 1e-12f) clean.pop_back();
    poly = std::move(clean);
    if (poly.size() < 3 || std::fabs(SignedArea(poly)) < 1e-9f) return {};
    // From here on a left turn means a convex corner, which the tests below rely on.
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    const std::size_t n = poly.size();
    bool convex = true;
    for (std::size_t i = 0; i < n && convex; ++i)
        if (Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < 0) convex = false;
    if (convex && static_cast<int>(n) <= maxVertices) return {poly};

    // Ear clipping.
    std::vector<std::vector<Vec2>> out;
    // Each ear takes one corner away, so an L of six corners gives three ears and a last triangle,
    // four pieces.
    std::vector<Vec2> rest = poly;
    int guard = static_cast<int>(rest.size() * rest.size()) + 8;
    while (rest.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const Vec2 a = rest[(i + rest.size() - 1) % rest.size()], b = rest[i], c = rest[(i + 1) % rest.size()];
            if (Cross(a, b, c) <= 1e-12f) continue;  // reflex or flat corner
            bool empty = true;
            // Points equal to a corner are passed over, since a corner lies on the border and
            // would block its own ear.
            for (const Vec2& p : rest)
                if (!(p == a || p == b || p == c) && PointInTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.push_back({a, b, c});
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) return {};  // crosses itself
    }
    if (rest.size() == 3 && Cross(rest[0], rest[1], rest[2]) > 1e-12f) out.push_back(rest);
    return out;
}

void Collider2D::OnEnable() {
    world_ = PhysicsWorld::Current();
    if (world_)
        world_->Add(this);
    else
        Log::Warning(Str("'", gameObject().Path(), "': no physics world in this engine; its ", typeName(),
                         " does nothing (install engine::PhysicsWorld)"));
}

void Collider2D::OnDisable() {
    // Leaves the world it joined, whichever one is current by now.
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

// The world syncs before it tests, so a move made since the last step counts.
bool Collider2D::OverlapPoint(Vec2 world) const {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && isActiveAndEnabled() && w->ColliderOverlapsPoint(*this, world);
}

Collider2D::LocalShape BoxCollider2D::Shape() const {
    LocalShape s;
    // Written as a negated test so that NaN fails it too.
    if (!(size.x > 0 && size.y > 0)) {
        WarnUnusable(*this, "has a size that is not positive");
        return s;
    }
    const float hx = size.x / 2, hy = size.y / 2;
    s.pieces.push_back({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
    return s;
}
std::size_t BoxCollider2D::ShapeKey() const { return Mix(Mix(1, size.x), size.y); }

Collider2D::LocalShape CircleCollider2D::Shape() const {
    LocalShape s;
    s.circle = true;
    s.radius = radius;
    if (!(radius > 0)) WarnUnusable(*this, "has a radius that is not positive");
    return s;
}
std::size_t CircleCollider2D::ShapeKey() const { return Mix(2, radius); }

Collider2D::LocalShape PolygonCollider2D::Shape() const {
    LocalShape s;
    s.pieces = ConvexPieces(points, 8);
    if (s.pieces.empty()) WarnUnusable(*this, "has an outline that is degenerate or crosses itself");
    return s;
}
std::size_t PolygonCollider2D::ShapeKey() const {
    std::size_t k = 3;
    for (Vec2 p : points) k = Mix(Mix(k, p.x), p.y);
    return k;
}

}  // namespace engine
