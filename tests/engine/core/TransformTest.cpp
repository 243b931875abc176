// Transforms: local and world space, reparenting and sibling order.
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {
// Builds small hierarchies and compares their transforms with values worked out by hand. A world
// place follows from the local values of an object and its parents, and setting the world place
// solves back for the local one. Positions and angles are compared with a tolerance, sibling order
// and activity exactly.
class TransformTest : public testsupport::EngineTest {};

// Rotations leave small rounding errors, hence 1e-4 on each axis.
void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST_F(TransformTest, WorldFollowsTheParentChainAndSettingWorldSolvesForLocal) {
    engine::SceneObject* parent = scene().CreateObject("P");
    engine::SceneObject* child = scene().CreateObject("C", &parent->transform());
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 0, 90});
    parent->transform().setLocalScale({2, 2, 1});
    child->transform().setLocalPosition({1, 0, 0});
    // The local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by (10, 0).
    ExpectNear(child->transform().position(), {10, 2, 0});
    ExpectNear(child->transform().eulerAngles(), {0, 0, 90});

    child->transform().setPosition({10, 4, 0});
    // The same steps backwards: (10, 4) less (10, 0) is (0, 4), turned back (4, 0), halved (2, 0).
    ExpectNear(child->transform().localPosition(), {2, 0, 0});
    ExpectNear(child->transform().InverseTransformPoint({10, 4, 0}), {0, 0, 0});

    parent->transform().setLocalPosition({0, 0, 0});  // a cached world position must follow
    ExpectNear(child->transform().position(), {0, 4, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlaceAndUpdatesActivity) {
    engine::SceneObject* a = scene().CreateObject("A");
    engine::SceneObject* b = scene().CreateObject("B");
    engine::SceneObject* c = scene().CreateObject("C", &a->transform());
    a->transform().setLocalPosition({5, 5, 0});
    b->transform().setLocalPosition({-1, 0, 0});
    b->transform().setLocalScale({0.5f, 0.5f, 1});
    b->SetActive(false);
    // The world place is kept by default, so the local position is solved anew under B: (5 + 1) /
    // 0.5 = 12 and 5 / 0.5 = 10.
    c->transform().SetParent(&b->transform());
    ExpectNear(c->transform().position(), {5, 5, 0});
    ExpectNear(c->transform().lossyScale(), {1, 1, 1});
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(a->transform().childCount(), 0);

    // With false the local values are kept instead, so the (12, 10) solved under B carries over
    // and the world place changes.
    c->transform().SetParent(&a->transform(), false);
    ExpectNear(c->transform().localPosition(), {12, 10, 0});
    EXPECT_TRUE(c->activeInHierarchy());

    a->transform().SetParent(&c->transform());  // a cycle is refused
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderMovesAndScenesOrderFollows) {
    engine::SceneObject* root = scene().CreateObject("Root");
    engine::SceneObject* x = scene().CreateObject("X", &root->transform());
    engine::SceneObject* y = scene().CreateObject("Y", &root->transform());
    engine::SceneObject* z = scene().CreateObject("Z", &root->transform());
    // The order goes from X Y Z to Y Z X here, and to Z Y X after the move of Z below.
    x->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(0), &y->transform());
    EXPECT_EQ(root->transform().GetChild(2), &x->transform());
    EXPECT_EQ(x->transform().GetSiblingIndex(), 2);
    z->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &z->transform());
    EXPECT_EQ(root->transform().Find("Y"), &y->transform());
}

TEST_F(TransformTest, EulerAnglesRoundTripIncludingAFlipAboutY) {
    for (engine::Vec3 e : {engine::Vec3{0, 0, 30}, engine::Vec3{0, 180, 0}, engine::Vec3{10, 20, 30}}) {
        const engine::Quat q = engine::Quat::Euler(e);
        // Different angles can mean the same rotation, as (0, 180, 0) and (180, 0, 180) do, so
        // rotated vectors are compared and not the angles.
        const engine::Quat back = engine::Quat::Euler(q.ToEuler());
        const engine::Vec3 v{1, 2, 3};
        ExpectNear(q.Rotate(v), back.Rotate(v));
    }
    const engine::Vec3 flipped = engine::Quat::Euler({0, 180, 0}).Rotate({1, 0, 0});
    ExpectNear(flipped, {-1, 0, 0});
}
