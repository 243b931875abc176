// Point and ray queries, and colliders shaped by their transforms.
#include <gmock/gmock.h>

#include "engine/physics/Collider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {
// Turns colliders into the names of their objects, so a test can check the content and the order
// of a query's result in one ElementsAre. The tests place colliders with Make and then ask through
// the static Physics2D calls, or ask one collider directly with OverlapPoint.
class QueryTest : public testsupport::PhysicsTest {
protected:
    static std::vector<std::string> Names(const std::vector<engine::Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name());
        return out;
    }
};
}  // namespace

// MidHigh, MidLow and MidLowLater share z 0, so distance alone cannot order them. MidHigh comes
// before MidLowLater although it was made earlier, which shows that drawing order outranks age.
TEST_F(QueryTest, EveryColliderAtAPointNearestTheCameraFirstThenByDrawingOrderThenLaterFirst) {
    Make("Back", {0, 0, 2});
    Make("Front", {0.1f, 0, -1});
    Make("MidLow", {0, 0.1f, 0});
    Make("MidHigh", {0, -0.1f, 0});
    Make("MidLowLater", {-0.1f, 0, 0});
    Make("Elsewhere", {5, 5, 0});
    // The hook gives MidHigh 4 and the others 0, leaving MidLow and MidLowLater tied so that the
    // later one must win.
    engine::PhysicsWorld::SetDrawingOrderHook(
        [](const engine::SceneObject& o) { return o.name() == "MidHigh" ? 4 : 0; });
    EXPECT_THAT(Names(engine::Physics2D::OverlapPointAll({0, 0})),
                ElementsAre("Front", "MidHigh", "MidLowLater", "MidLow", "Back"));
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0})->gameObject().name(), "Front");
    EXPECT_THAT(Names(engine::Physics2D::OverlapPointAll({9, 9})), IsEmpty());
    EXPECT_EQ(engine::Physics2D::OverlapPoint({9, 9}), nullptr);
}

TEST_F(QueryTest, AQuerySeesATransformMovedThisFrame) {
    auto* box = Make("Box", {0, 0, 0});
    // This frame lets the world take in the box at its old place. The move below is not followed
    // by a frame, so the query itself has to pick it up.
    Frame();
    box->transform().setPosition({4, 0, 0});
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({4, 0}), box);
}

TEST_F(QueryTest, ARayFromTheCameraThroughAScreenPointFindsWhatIsDrawnThere) {
    // The camera stands off the origin, so a conversion that ignored its position would miss.
    camera->transform().setPosition({3, 1, -10});
    auto* near = Make("Near", {3.5f, 1.5f, -2});
    Make("Far", {3.5f, 1.5f, 4});
    Make("BehindTheCamera", {3.5f, 1.5f, -12});
    const engine::Vec2 screen = camera->WorldToScreenPoint({3.5f, 1.5f, 0}).xy();
    const engine::Ray ray = camera->ScreenPointToRay(screen);
    EXPECT_NEAR(ray.origin.z, -10 + camera->nearClipPlane, 1e-5) << "the ray starts on the near plane";

    auto hits = engine::Physics2D::GetRayIntersectionAll(ray);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_NEAR(hits[0].point.x, 3.5f, 1e-4);
    EXPECT_NEAR(hits[0].point.y, 1.5f, 1e-4);
    EXPECT_NEAR(hits[0].point.z, -2, 1e-4);
    // The distance counts from the ray's origin on the near plane, not from the camera: from z -10
    // + near to z -2 is 8 - near.
    EXPECT_NEAR(hits[0].distance, 10 - 2 - camera->nearClipPlane, 1e-4);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Far");

    EXPECT_EQ(engine::Physics2D::GetRayIntersectionAll(ray, 5).size(), 0u) << "beyond the reach";
    EXPECT_FALSE(engine::Physics2D::GetRayIntersection(camera->ScreenPointToRay({1, 1})));
    // This ray runs along x and stays at z 0, so it crosses no collider's plane of constant z.
    EXPECT_THAT(engine::Physics2D::GetRayIntersectionAll({{0, 0, 0}, {1, 0, 0}}), IsEmpty()) << "parallel";
}

TEST_F(QueryTest, CollidersTakeTheirTransformsScaleRotationMirrorAndOffset) {
    struct Case {
        const char* name;
        engine::Vec3 scale, euler;
        engine::Vec2 offset;
        // Each pair of points is chosen so that leaving out the row's transform fails. With
        // "offset and scaled", the offset 0.5 doubles to 1, so the box spans x 0 to 4. An unscaled
        // offset would span -0.5 to 3.5 and get both points wrong.
        engine::Vec2 inside, outside;
    };
    // A 2 x 1 box at (1, 1), its centre shifted by the offset in local space.
    const Case cases[] = {
        {"plain", {1, 1, 1}, {}, {}, {1.9f, 1.4f}, {2.1f, 1}},
        {"scaled", {2, 3, 1}, {}, {}, {2.9f, 2.4f}, {3.1f, 1}},
        {"rotated a quarter turn", {1, 1, 1}, {0, 0, 90}, {}, {1.4f, 1.9f}, {1.9f, 1.4f}},
        {"offset", {1, 1, 1}, {}, {1, 0}, {2.9f, 1}, {0.1f, 1}},
        {"offset, mirrored about y", {1, 1, 1}, {0, 180, 0}, {1, 0}, {-0.9f, 1}, {2.5f, 1}},
        {"offset and scaled", {2, 1, 1}, {}, {0.5f, 0}, {3.9f, 1}, {-0.1f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = Make("Box", {1, 1, 0});
        box->size = {2, 1};
        box->offset = c.offset;
        // Size, offset, scale and rotation change after the collider exists and no frame runs
        // before the checks, so OverlapPoint must work from the current values.
        box->transform().setLocalScale(c.scale);
        box->transform().setLocalEulerAngles(c.euler);
        EXPECT_TRUE(box->OverlapPoint(c.inside));
        EXPECT_FALSE(box->OverlapPoint(c.outside));
        scene().DestroyImmediate(&box->gameObject());
    }
}

TEST_F(QueryTest, AChildColliderFollowsItsParent) {
    engine::SceneObject* parent = scene().CreateObject("Parent");
    auto* circle = Make<engine::CircleCollider2D>("Child", {1, 0, 0});
    circle->transform().SetParent(&parent->transform(), false);
    parent->transform().setLocalScale({2, 2, 1});
    parent->transform().setPosition({-3, 0, 0});
    // The centre is -3 + 2 * 1 = -1. The point lies 0.9 from it, inside the doubled radius but
    // outside one that ignored the parent's scale.
    EXPECT_TRUE(circle->OverlapPoint({-1 + 0.9f, 0})) << "at (-1, 0) with radius 1";
    EXPECT_FALSE(circle->OverlapPoint({1, 0}));
}

TEST_F(QueryTest, AConcavePolygonIsHitOnlyWhereItIs) {
    // An L: the notch at the top right is empty.
    auto* l = Make<engine::PolygonCollider2D>("L", {0, 0, 0});
    l->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    EXPECT_TRUE(l->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(l->OverlapPoint({1.5f, 0.5f}));
    // This point is inside the outline's 2 x 2 bounding box, so a test against the bounds alone
    // would wrongly hit.
    EXPECT_FALSE(l->OverlapPoint({1.5f, 1.5f}));

    // Clockwise, with the first point repeated at the end, and a ten-sided circle.
    auto pieces = engine::ConvexPieces({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, 8);
    ASSERT_EQ(pieces.size(), 1u);
    // Five points went in; the repeated closing point must not count as a corner.
    EXPECT_EQ(pieces[0].size(), 4u);
    std::vector<engine::Vec2> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({std::cos(i * engine::kPi / 5), std::sin(i * engine::kPi / 5)});
    // Ten corners are too many for one piece here, and cutting a polygon of n corners into
    // triangles gives n - 2, so 10 - 2 = 8. The match with the argument 8 is a coincidence.
    EXPECT_EQ(engine::ConvexPieces(ten, 8).size(), 8u) << "triangles";
    // Points on one line enclose no area, so there is no piece to return.
    EXPECT_TRUE(engine::ConvexPieces({{0, 0}, {1, 1}, {2, 2}}, 8).empty());
    EXPECT_TRUE(engine::ConvexPieces({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 8).empty()) << "crosses itself";
}
