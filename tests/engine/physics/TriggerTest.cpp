// Trigger enter and leave between 2D colliders that follow their transforms,
// and the small 3D boxes.
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "engine/core/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testsupport::Journal;

namespace {
// Checks the messages that colliders send when they start and stop touching. Objects write what
// they hear to the shared Journal, so a test clears it, changes a transform or a state, steps a
// frame and compares the entries. Where the order between the two sides does not matter, the
// comparison is unordered.
class TriggerTest : public testsupport::PhysicsTest {};
}  // namespace

// Each row walks one pair through four stages: apart, just touching, deeper inside, and apart
// again. The journal is cleared between stages, so an entry can only come from the latest move.
TEST_F(TriggerTest, APairEntersAndLeavesAsATransformMovesForEveryShapeAndKind) {
    enum class Shape { Box, Circle, Polygon };
    struct Case {
        const char* name;
        Shape mover, area;
        bool moverTrigger, areaTrigger;
        // Whether the pair sends messages at all; one trigger among the two is enough, while two
        // solid colliders stay silent.
        bool heard;
    };
    const Case cases[] = {
        {"solid box into a trigger box", Shape::Box, Shape::Box, false, true, true},
        {"trigger circle into a solid box", Shape::Circle, Shape::Box, true, false, true},
        {"two triggers", Shape::Circle, Shape::Polygon, true, true, true},
        {"solid polygon into a trigger circle", Shape::Polygon, Shape::Circle, false, true, true},
        {"two solid colliders say nothing", Shape::Box, Shape::Box, false, false, false},
    };
    // Returns the base type so that a row can combine any two shapes and the rest of the loop need
    // not know which.
    auto make = [&](Shape s, const char* name, engine::Vec3 pos, bool trigger) -> engine::Collider2D* {
        switch (s) {
            case Shape::Box: return Make<engine::BoxCollider2D>(name, pos, trigger);
            case Shape::Circle: return Make<engine::CircleCollider2D>(name, pos, trigger);
            case Shape::Polygon: return Make<engine::PolygonCollider2D>(name, pos, trigger);
        }
        // The switch has no default, so this return covers the path where no case matches.
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        engine::Collider2D* mover = make(c.mover, "Item", {-3, 0, 0}, c.moverTrigger);
        engine::Collider2D* area = make(c.area, "Area", {0, 0, 0}, c.areaTrigger);
        // Settles the pair while it is 3 units apart, so the enter below can only come from the
        // move.
        Frame();
        EXPECT_THAT(Journal(), IsEmpty());

        mover->transform().setPosition({-0.8f, 0, 0});  // overlapping by a little
        Frame();
        // For two boxes one unit wide, the mover's right edge is now at -0.3 and the area's left
        // edge at -0.5, an overlap of 0.2. Both sides must hear it.
        if (c.heard)
            EXPECT_THAT(Journal(), UnorderedElementsAre("Item enter Area", "Area enter Item"));
        else
            EXPECT_THAT(Journal(), IsEmpty());
        Journal().clear();

        mover->transform().setPosition({0.3f, 0.1f, 0});  // still inside: nothing new
        // Two frames, so that an enter repeated per frame would show as well as one caused by the
        // move.
        Frame(2);
        EXPECT_THAT(Journal(), IsEmpty());

        mover->transform().setPosition({3, 0, 0});
        Frame();
        if (c.heard)
            EXPECT_THAT(Journal(), UnorderedElementsAre("Item exit Area", "Area exit Item"));
        else
            EXPECT_THAT(Journal(), IsEmpty());
        // The pair is already apart, so removing it leaves no contact behind that could disturb
        // the next row.
        scene().DestroyImmediate(&mover->gameObject());
        scene().DestroyImmediate(&area->gameObject());
    }
}

// Ends a contact in five ways without moving anything. Both partners must hear the leave once,
// including the side that was switched off or removed.
TEST_F(TriggerTest, TheLeaveIsSentToBothSidesWhenOneIsDeactivatedDestroyedOrDisabled) {
    enum class How { Deactivate, DeactivateParent, Destroy, DisableCollider, RemoveCollider };
    for (How how : {How::Deactivate, How::DeactivateParent, How::Destroy, How::DisableCollider, How::RemoveCollider}) {
        SCOPED_TRACE(static_cast<int>(how));
        Journal().clear();
        // The item hangs under a holder so that it can also be switched off through its parent,
        // with its own active flag untouched.
        engine::SceneObject* parent = scene().CreateObject("Holder");
        auto* item = Make("Item", {0, 0, 0});
        item->transform().SetParent(&parent->transform());
        auto* area = Make("Area", {0.5f, 0, 0}, true);
        Frame();
        // Without a completed enter on both sides, the leave checks below would mean nothing, so
        // the test stops here.
        ASSERT_EQ(Journal().size(), 2u);
        Journal().clear();
        // Apart from Destroy, these calls are followed by no frame before the journal is read, so
        // the leave has to be sent during the call itself.
        switch (how) {
            case How::Deactivate: item->gameObject().SetActive(false); break;
            case How::DeactivateParent: parent->SetActive(false); break;
            case How::Destroy: scene().Destroy(&item->gameObject()); break;
            case How::DisableCollider: item->setEnabled(false); break;
            case How::RemoveCollider: item->gameObject().RemoveComponentNow(item); break;
        }
        if (how == How::Destroy) {
            EXPECT_THAT(Journal(), IsEmpty()) << "destruction waits for the end of the frame";
            Frame();
        }
        EXPECT_THAT(Journal(), UnorderedElementsAre("Item exit Area", "Area exit Item"));
        Journal().clear();
        // The leave was sent outside the frame step; these frames would reveal a second one sent
        // when the world next compares its pairs.
        Frame(2);
        EXPECT_THAT(Journal(), IsEmpty()) << "said once";
        // Only these three can be undone. After Destroy or RemoveCollider the item pointer refers
        // to a component that is gone and must not be used.
        if (how == How::Deactivate || how == How::DeactivateParent || how == How::DisableCollider) {
            // All three switches are set back on whichever was used, since the item collides again
            // only when the object, its parent and the collider are all on.
            item->gameObject().SetActive(true);
            parent->SetActive(true);
            item->setEnabled(true);
            Frame();
            EXPECT_THAT(Journal(), UnorderedElementsAre("Item enter Area", "Area enter Item")) << "back again";
        }
        // The holder takes the item with it if it still exists. A pair that re-entered may write
        // leaves here, which is why the journal is cleared afterwards.
        scene().DestroyImmediate(parent);
        scene().DestroyImmediate(&area->gameObject());
        Journal().clear();
    }
}

// Destroys whatever it touches, from inside the trigger callback.
class Eater : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        // Written before the deactivation, so that whatever SetActive causes comes later in the
        // journal.
        Journal().push_back("eats " + other.gameObject().name());
        // Outside a callback this sends the leave at once. Here the coin has not yet heard its own
        // enter, so the leave must wait until the enter has reached both sides.
        other.gameObject().SetActive(false);
    }
};

TEST_F(TriggerTest, ACallbackThatDeactivatesAPartnerSendsItsLeaveAfterTheEnterOnBothSides) {
    auto* mouth = Make("Mouth", {0, 0, 0}, true);
    // Added after the object's journal writer, so "Mouth enter" comes before "eats" in the
    // expected order.
    mouth->gameObject().AddComponent<Eater>();
    Make("CoinA", {0.3f, 0, 0});
    Make("CoinB", {-0.3f, 0, 0});
    Frame();
    // Each coin is eaten as it enters: both sides hear the enter in full, then the leave.
    EXPECT_THAT(Journal(), ElementsAre("Mouth enter CoinB", "eats CoinB", "CoinB enter Mouth", "Mouth exit CoinB",
                                       "CoinB exit Mouth", "Mouth enter CoinA", "eats CoinA", "CoinA enter Mouth",
                                       "Mouth exit CoinA", "CoinA exit Mouth"));
    Journal().clear();
    // The eaten coins still lie inside the mouth but are inactive, so they must neither enter nor
    // leave again.
    Frame(2);
    EXPECT_THAT(Journal(), IsEmpty());
}

// The item reaches 0.5 from its centre and the area starts at 0.4, so they overlap by just 0.1 at
// scale 1. Changes of scale alone then decide whether they touch.
TEST_F(TriggerTest, ScalingAColliderInsideATriggerSaysNothingAndScaleChangesReach) {
    auto* item = Make("Item", {0, 0, 0});
    Make("Area", {0.9f, 0, 0}, true);
    Frame();
    Journal().clear();
    // None of these scales goes below 1, so the overlap never breaks even though the shape changes
    // on each frame.
    for (float s : {1.05f, 1.1f, 1.0f, 1.2f}) {
        item->transform().setLocalScale({s, s, 1});
        Frame();
    }
    EXPECT_THAT(Journal(), IsEmpty()) << "rebuilding a scaled shape is not a leave";
    item->transform().setLocalScale({0.2f, 0.2f, 1});  // now 0.2 wide: 0.1 from centre, the area starts at 0.4
    Frame();
    EXPECT_THAT(Journal(), UnorderedElementsAre("Item exit Area", "Area exit Item"));
    Journal().clear();
    // The pair is already apart, so this frame must stay silent. A scale of zero leaves no shape
    // to build, and that must not be logged as an error either.
    item->transform().setLocalScale({0, 0, 1});  // scaled to nothing, as a pop-in tween starts
    Frame();
    item->transform().setLocalScale({1, 1, 1});
    Frame();
    // Covers both frames since the clear: nothing at scale 0, then one enter on each side once the
    // item is back to full size.
    EXPECT_THAT(Journal(), UnorderedElementsAre("Item enter Area", "Area enter Item"));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TriggerTest, TriggersAreSeenWhileTimeIsStopped) {
    auto* item = Make("Item", {-3, 0, 0});
    Make("Area", {0, 0, 0}, true);
    // With the scale at 0 no game time passes, yet the frame must still compare the moved
    // colliders.
    engine::Time::setTimeScale(0);
    item->transform().setPosition({0, 0, 0});
    Frame();
    // The time scale is static and outlives this test's objects, so it is put back for the tests
    // that follow.
    engine::Time::setTimeScale(1);
    EXPECT_THAT(Journal(), UnorderedElementsAre("Item enter Area", "Area enter Item"));
}

TEST_F(TriggerTest, ASimulatedBodyFallsAndRestsOnASolidCollider) {
    auto* ground = Make("Ground", {0, -2, 0});
    // The ground is 1 high around y -2, so its top is at -1.5. A ball of radius 0.5 therefore
    // rests with its centre at -1.
    ground->size = {10, 1};
    auto* ball = Make<engine::CircleCollider2D>("Ball", {0, 2, 0});
    ball->gameObject().AddComponent<engine::Rigidbody2D>();
    Seconds(3);
    EXPECT_NEAR(ball->transform().position().y, -1.0f, 0.05f) << "the ball's bottom on the ground's top";
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 0.01f);
    // Resting on a solid collider is a contact without a trigger, so no enter may be reported.
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(TriggerTest, ASimulatedBodyFallingThroughATriggerEntersAndLeavesIt) {
    auto* ground = Make("Ground", {0, -4, 0});
    ground->size = {10, 1};
    auto* area = Make("Area", {0, 0, 0}, true);
    // The area covers y -0.25 to 0.25, between the ball's start at 2 and the ground, so the ball
    // has to pass right through it.
    area->size = {4, 0.5f};
    auto* ball = Make<engine::CircleCollider2D>("Ball", {0, 2, 0});
    ball->radius = 0.25f;
    ball->gameObject().AddComponent<engine::Rigidbody2D>();
    Seconds(3);
    EXPECT_THAT(Journal(),
                UnorderedElementsAre("Ball enter Area", "Area enter Ball", "Ball exit Area", "Area exit Ball"));
    // The ground's top is at -3.5 and the radius is 0.25, so the ball comes to rest at -3.25.
    // Getting there also shows that the trigger did not hold it up.
    EXPECT_NEAR(ball->transform().position().y, -3.25f, 0.05f);
}

TEST_F(TriggerTest, ThreeDimensionalBoxesEnterAndLeaveByDepthToo) {
    // Builds the 3D objects by hand, including the Listener that writes enter3D and exit3D to the
    // journal.
    auto make = [&](const char* name, engine::Vec3 pos, bool trigger) {
        engine::SceneObject* o = scene().CreateObject(name);
        o->transform().setLocalPosition(pos);
        auto* b = o->AddComponent<engine::BoxCollider3D>();
        b->isTrigger = trigger;
        o->AddComponent<testsupport::Listener>();
        return b;
    };
    auto* sorter = make("Sorter", {0, 0, 0}, false);
    // In x and y this box overlaps the sorter from the start; only the 5 units in z keep them
    // apart.
    auto* box = make("Iso", {0.5f, 0, 5}, true);
    Frame();
    EXPECT_THAT(Journal(), IsEmpty()) << "apart in depth";
    // Leaves a gap of 0.8 between the centres in depth, small enough for the boxes to overlap.
    sorter->transform().setPosition({0, 0, 4.2f});
    Frame();
    EXPECT_THAT(Journal(), UnorderedElementsAre("Sorter enter3D Iso", "Iso enter3D Sorter"));
    Journal().clear();
    box->setEnabled(false);
    // No frame has run since the collider was disabled, so the 3D leave is sent at once, as in 2D.
    EXPECT_THAT(Journal(), UnorderedElementsAre("Sorter exit3D Iso", "Iso exit3D Sorter"));
}

// Loads the shapes from JSON and probes them with points, so that a field which was parsed but not
// applied would show up.
TEST_F(TriggerTest, CollidersLoadFromTemplates) {
    const auto tree = engine::Templates::BuildFromJson(engine::Json::parse(R"({
        "name": "Level", "children": [
          { "name": "Area", "tag": "BoxTarget", "components": [
              { "type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "isTrigger": true } ] },
          { "name": "Ball", "position": [1.2, 0, 0], "components": [
              { "type": "CircleCollider2D", "radius": 0.25 },
              { "type": "Rigidbody2D", "bodyType": "Kinematic" } ] },
          { "name": "Wedge", "components": [ { "type": "PolygonCollider2D", "points": [[0,0],[1,0],[0,1]] } ] },
          { "name": "Iso", "components": [ { "type": "BoxCollider3D", "size": [1, 1, 2], "isTrigger": true } ] }
        ] })"),
                                                       "inline", nullptr);
    // Everything below reads from the tree, so a failed build ends the test here.
    ASSERT_TRUE(tree);
    engine::SceneObject* root = scene().Attach(tree);
    auto* area = root->FindChild("Area")->GetComponent<engine::BoxCollider2D>();
    EXPECT_EQ(area->size, engine::Vec2(2, 1));
    EXPECT_TRUE(area->isTrigger);
    // Size 2 x 1 shifted by 0.5 spans x -0.5 to 1.5. Without the offset it would span -1 to 1, and
    // both this point and the next would give the opposite answer.
    EXPECT_TRUE(area->OverlapPoint({1.4f, 0.4f}));
    EXPECT_FALSE(area->OverlapPoint({-0.6f, 0}));
    EXPECT_EQ(root->FindChild("Ball")->GetComponent<engine::Rigidbody2D>()->bodyType,
              engine::RigidbodyType2D::Kinematic);
    EXPECT_TRUE(root->FindChild("Wedge")->GetComponent<engine::PolygonCollider2D>()->OverlapPoint({0.2f, 0.2f}));
    // The slanted edge is the line x + y = 1. The point sums to 1.2, outside the wedge though
    // inside its bounding box.
    EXPECT_FALSE(root->FindChild("Wedge")->GetComponent<engine::PolygonCollider2D>()->OverlapPoint({0.6f, 0.6f}));
}

// Three shapes without a usable area: points on one line, a box of zero width and a negative
// radius. Each must warn once and then act as if it were not there.
TEST_F(TriggerTest, BadShapesWarnAndCollideWithNothing) {
    auto* flat = Make<engine::PolygonCollider2D>("Flat", {0, 0, 0});
    flat->points = {{0, 0}, {1, 0}, {2, 0}};
    auto* box = Make("Empty", {0, 0, 0});
    box->size = {0, 1};
    auto* circle = Make<engine::CircleCollider2D>("Dot", {0, 0, 0});
    circle->radius = -1;
    // A valid trigger on the same spot, which would report an enter if any of the three had kept a
    // shape.
    Make("Probe", {0, 0, 0}, true);
    Frame();
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 3u);
    // Only the probe is found, although the point lies on the flat polygon's line.
    EXPECT_EQ(world->OverlapPointAll({0.1f, 0}).size(), 1u);
}

namespace {
// Checks that each partner's enter and leave alternate, starting with an enter.
class PairChecker : public engine::Component {
public:
    // Enters minus leaves for each partner, which should be 0 or 1. A partner seen for the first
    // time starts at 0. The keys are used as identities and are not dereferenced, so a destroyed
    // partner may stay in the map.
    std::map<const engine::Collider2D*, int> inside;
    int faults = 0, enters = 0;
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        ++enters;
        // Compares the count from before the increase: a first enter sees 0 and passes, a second
        // without a leave between them sees 1 and is a fault.
        if (inside[&other]++ != 0) ++faults;
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        // The mirror image: the old count must be 1. A leave without an enter sees 0, counts a
        // fault and drops to -1.
        if (inside[&other]-- != 1) ++faults;
    }
};
}  // namespace

TEST_F(TriggerTest, UnderRandomMovesToggledObjectsAndDestructionsEnterAndLeaveAlwaysAlternate) {
    // A fixed seed repeats the same sequence of moves, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-2, 2), unit(0, 1);
    std::vector<PairChecker*> checkers;
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 24; ++i) {
        engine::SceneObject* o = scene().CreateObject("O" + std::to_string(i));
        o->transform().setLocalPosition({pos(rng), pos(rng), 0});
        // Every third object gets a circle and the others a box. The cast gives both branches one
        // type, since pointers to two sibling classes do not convert to each other.
        engine::Collider2D* c = i % 3 == 0
                                    ? static_cast<engine::Collider2D*>(o->AddComponent<engine::CircleCollider2D>())
                                    : o->AddComponent<engine::BoxCollider2D>();
        c->isTrigger = i % 2 == 0;
        // Kept at the same index as its object; the loops below rely on the two lists staying in
        // step.
        checkers.push_back(o->AddComponent<PairChecker>());
        objects.push_back(o);
    }
    int totalEnters = 0;
    for (int frame = 0; frame < 400; ++frame) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            engine::SceneObject* o = objects[i];
            if (!o) continue;
            // One draw picks the action: 30% move, 6% toggle, 4% rescale, 2% flip the trigger
            // flag, 0.5% destroy, and otherwise nothing. At 0.5% a frame, an object survives 400
            // frames with a chance of about 13%, so destruction is well covered and a few objects
            // should remain for the final check.
            const float r = unit(rng);
            if (r < 0.3f) {
                o->transform().setPosition({pos(rng), pos(rng), 0});
            } else if (r < 0.36f) {
                o->SetActive(!o->activeSelf());
            } else if (r < 0.40f) {
                o->transform().setLocalScale({0.5f + unit(rng), 0.5f + unit(rng), 1});
            } else if (r < 0.42f) {
                auto* c = o->GetComponent<engine::Collider2D>();
                // Flipping the flag during a contact can change whether the pair sends messages at
                // all, and the enters and leaves must still pair up.
                c->isTrigger = !c->isTrigger;
            } else if (r < 0.425f) {
                // The checker goes away with its object, so its results are read before the
                // destruction.
                totalEnters += checkers[i]->enters;
                EXPECT_EQ(checkers[i]->faults, 0);
                scene().Destroy(o);
                // The object itself is removed at the end of the frame. Both slots are emptied
                // now, so that later frames do not use dead pointers.
                objects[i] = nullptr;
                checkers[i] = nullptr;
            }
        }
        Frame();
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]) continue;
        // Deactivation sends its leaves at once, so afterwards no partner may be left with a count
        // of 1.
        objects[i]->SetActive(false);
        EXPECT_EQ(checkers[i]->faults, 0) << objects[i]->name();
        for (auto& [other, n] : checkers[i]->inside) EXPECT_EQ(n, 0) << objects[i]->name() << " left inside";
        totalEnters += checkers[i]->enters;
    }
    // Without enough enters, the checks above would pass without having tested anything.
    EXPECT_GT(totalEnters, 100) << "the scenario does exercise triggers";
}
