#pragma once
// 2D colliders: box, circle and polygon, with an offset, scaled, rotated and
// mirrored with their object's transform. They lie in the plane of their
// object (its world z), which is what "nearest the camera" compares.
//
// A collider takes part in the physics world while it is active and enabled
// (see PhysicsWorld.h for triggers and queries). Its fields may change at run
// time; the world picks the change up at the next step or query.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class PhysicsWorld;

class Collider2D : public Component {
public:
    Vec2 offset{0, 0};
    bool isTrigger = false;

    // Whether the collider covers a world point (at its current transform).
    bool OverlapPoint(Vec2 world) const;

    static void Describe(TypeInfo<Collider2D>& t) {
        t.Field("offset", &Collider2D::offset).Field("isTrigger", &Collider2D::isTrigger);
    }

    // The shape in the collider's local space before scale: convex pieces,
    // each counter-clockwise (a circle is one point with a radius).
    struct LocalShape {
        bool circle = false;
        Vec2 centre;
        float radius = 0;
        std::vector<std::vector<Vec2>> pieces;
    };
    virtual LocalShape Shape() const = 0;
    // Changes whenever a field that shapes the collider changes.
    virtual std::size_t ShapeKey() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PhysicsWorld* world_ = nullptr;  // the world it joined (its engine's), while enabled
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    static void Describe(TypeInfo<BoxCollider2D>& t) { t.Inherit<Collider2D>().Field("size", &BoxCollider2D::size); }
    LocalShape Shape() const override;
    std::size_t ShapeKey() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void Describe(TypeInfo<CircleCollider2D>& t) {
        t.Inherit<Collider2D>().Field("radius", &CircleCollider2D::radius);
    }
    LocalShape Shape() const override;
    std::size_t ShapeKey() const override;
};

// A simple polygon (convex or not) through `points`, in order.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static void Describe(TypeInfo<PolygonCollider2D>& t) {
        t.Inherit<Collider2D>().Field("points", &PolygonCollider2D::points);
    }
    LocalShape Shape() const override;
    std::size_t ShapeKey() const override;
};

// Splits a simple polygon into convex pieces of at most `maxVertices`: a
// convex outline that small stays whole, anything else becomes triangles by
// ear clipping. Empty for a degenerate outline.
std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> outline, int maxVertices);

}  // namespace engine
