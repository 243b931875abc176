// Presses, drags and releases on colliders, fed through the input state and
// delivered by the frame loop.
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

using testing::ElementsAre;
using testsupport::Journal;
using testsupport::Listener;

namespace {
// Pins down who receives a press and what that object hears until the release. Tests feed the
// input state and then run a frame, since nothing is delivered before the frame loop picks the
// input up. The receiver is chosen at the press and kept, wherever the pointer goes later. Two
// small components add what the listener can't show: the order of steps within a frame, and an
// item that follows the pointer into a trigger area.
class PointerEventsTest : public testsupport::PhysicsTest {};
}  // namespace

TEST_F(PointerEventsTest, ThePressedColliderHearsDragAndReleaseWhereverThePointerGoes) {
    auto* box = Make("Box", {1, 2, 0});
    auto* listener = box->gameObject().GetComponent<Listener>();
    const engine::Vec2 at = Screen({1, 2, 0});

    input->FeedPointerDown(at);
    Frame();
    // The frame of the press sends no drag as well.
    EXPECT_THAT(Journal(), ElementsAre("Box down"));
    EXPECT_EQ(listener->last.position, at);
    // A tolerance is needed because the point went from world to screen and back in floating
    // point.
    EXPECT_NEAR(listener->last.worldPosition.x, 1, 1e-4);
    EXPECT_NEAR(listener->last.worldPosition.y, 2, 1e-4);
    EXPECT_NEAR(listener->last.worldPosition.z, 0, 1e-4);
    EXPECT_EQ(listener->last.collider, box);
    EXPECT_EQ(listener->last.camera, camera);

    const engine::Vec2 far{10, 10};  // well off the box
    input->FeedPointerMove(far);
    Frame();
    Frame();  // held without moving: still a drag frame
    EXPECT_THAT(Journal(), ElementsAre("Box down", "Box drag", "Box drag"));
    EXPECT_EQ(listener->last.position, far);
    EXPECT_EQ(listener->last.pressPosition, at);
    // The last frame had no movement, so the delta is zero although the pointer is far from where
    // it was pressed.
    EXPECT_EQ(listener->last.delta, engine::Vec2(0, 0));

    input->FeedPointerUp(far);
    Frame();
    // A second frame shows that the release is sent once and that no drag follows it.
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("Box down", "Box drag", "Box drag", "Box up"));
    EXPECT_EQ(listener->last.position, far);
}

TEST_F(PointerEventsTest, APressOnNothingThenDraggedOverAColliderSendsNothing) {
    Make("Box", {0, 0, 0});
    // Lands beside the box. The receiver is settled at this moment, so passing over the box later
    // doesn't make it one.
    input->FeedPointerDown(Screen({3, 3, 0}));
    Frame();
    input->FeedPointerMove(Screen({0, 0, 0}));
    Frame();
    input->FeedPointerUp(Screen({0, 0, 0}));
    Frame();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PointerEventsTest, ThePressGoesToTheColliderNearestTheCameraThenToTheHigherDrawingOrder) {
    // Depths and drawing orders for two overlapping objects. The camera sits at z = -10 looking
    // towards positive z, so a smaller z is nearer: in the first case A is 10.5 away and B is 9,
    // and B wins despite its lower order.
    struct Case {
        const char* name;
        float zA, zB;
        int orderA, orderB;
        const char* expected;
    };
    const Case cases[] = {
        {"nearer wins though drawn lower", 0.5f, -1.0f, 9, 0, "B down"},
        {"same depth: higher order wins", 0, 0, 3, 7, "B down"},
        {"same depth and order: later in the scene wins", 0, 0, 0, 0, "B down"},
        {"the first one nearer", -2, 0, 0, 0, "A down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the "up" line that the previous case wrote after its check.
        Journal().clear();
        auto* a = Make("A", {0, 0, c.zA});
        // Shifted by 0.2, so the press at 0.1 falls on both objects. B is created second, which
        // decides the case where depth and order are equal.
        auto* b = Make("B", {0.2f, 0, c.zB});
        engine::PhysicsWorld::SetDrawingOrderHook([&](const engine::SceneObject& o) {
            return o.name() == "A" ? c.orderA : o.name() == "B" ? c.orderB : 0;
        });
        input->FeedPointerDown(Screen({0.1f, 0, 0}));
        Frame();
        EXPECT_THAT(Journal(), ElementsAre(c.expected));
        // Released within the case, or the next one would begin with the pointer still held.
        input->FeedPointerUp(Screen({0.1f, 0, 0}));
        Frame();
        // Removed at once, so that these colliders don't compete with the pair of the next case.
        scene().DestroyImmediate(&a->gameObject());
        scene().DestroyImmediate(&b->gameObject());
    }
}

TEST_F(PointerEventsTest, AColliderBehindTheCameraOrInactiveIsNotPressed) {
    // Ten units behind the camera, yet on the same line through the screen point, so the direction
    // has to be taken into account.
    Make("Behind", {0, 0, -20});
    auto* off = Make("Off", {0, 0, 0});
    off->gameObject().SetActive(false);
    input->FeedPointerDown(Screen({0, 0, 0}));
    Frame();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PointerEventsTest, APressedObjectThatIsDeactivatedHearsNoMore) {
    auto* box = Make("Box", {0, 0, 0});
    input->FeedPointerDown(Screen({0, 0, 0}));
    Frame();
    box->gameObject().SetActive(false);
    input->FeedPointerMove(Screen({1, 0, 0}));
    // This frame must run while the object is inactive, since that is when the press is dropped.
    Frame();
    // Active again before the release, and still no "up" arrives: the press is ended for good, not
    // paused.
    box->gameObject().SetActive(true);
    input->FeedPointerUp(Screen({1, 0, 0}));
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("Box down"));
}

TEST_F(PointerEventsTest, ASecondFingerNeitherPressesNorReleases) {
    Make("A", {-2, 0, 0});
    Make("B", {2, 0, 0});
    input->FeedTouchDown(0, Screen({-2, 0, 0}));
    Frame();
    input->FeedTouchDown(1, Screen({2, 0, 0}));
    Frame();
    input->FeedTouchUp(1, Screen({2, 0, 0}));
    Frame();
    input->FeedTouchUp(0, Screen({-2, 0, 0}));
    Frame();
    // One line per frame: the second finger's press and release each fall into a frame that is
    // just a drag for A, and B hears nothing.
    EXPECT_THAT(Journal(), ElementsAre("A down", "A drag", "A drag", "A up"));
}

namespace {
// Writes what it reads in Update, to pin where input, physics and pointer
// events sit in the frame.
class FrameReader : public engine::Component {
public:
    void Update() override {
        // Reads the live input state, so the line shows whether the press was already known when
        // Update ran.
        Journal().push_back(std::string("update pressed=") + (engine::Input::GetMouseButton(0) ? "1" : "0"));
    }
};
}  // namespace

TEST_F(PointerEventsTest, InputThenTriggersThenPointerEventsAllComeBeforeUpdate) {
    auto* item = Make("Item", {-3, 0, 0});
    item->gameObject().AddComponent<FrameReader>();
    Make("Area", {0, 0, 0}, true);
    Frame();
    // The first frame wrote an update line of its own, which isn't part of the check.
    Journal().clear();
    // One frame: the item jumps onto the area and is pressed there.
    item->transform().setPosition({0, 0, 0});
    // 0.3 from the centre is a point that both objects cover once the item has moved.
    input->FeedPointerDown(Screen({0.3f, 0, 0}));
    Frame();
    // Stops here if the count is wrong, as the checks below index into the journal.
    ASSERT_EQ(Journal().size(), 4u) << testing::PrintToString(Journal());
    // Both sides are told of the contact, but which one hears first is left open.
    EXPECT_THAT(std::vector<std::string>(Journal().begin(), Journal().begin() + 2),
                testing::UnorderedElementsAre("Item enter Area", "Area enter Item"));
    EXPECT_EQ(Journal()[2], "Area down") << "same depth and order: the later object takes the press";
    EXPECT_EQ(Journal()[3], "update pressed=1");
}

namespace {
// Follows the finger while pressed and remembers, at release, whether it lay
// in a trigger area: how a drag-and-drop item works.
class Dragger : public engine::Component {
public:
    // The number of trigger areas the item is in now; enter and exit events must pair up for it to
    // return to zero.
    int inside = 0;
    // -1 means no release has been seen, which keeps it apart from a release outside any area.
    int insideAtRelease = -1;
    void OnPointerDown(const engine::PointerEvent& e) override {
        // Keeps the distance from the item's centre to the pointer, so the item doesn't jump to
        // the pointer on the first drag. Grabbed at (-2.8, 0.1) with its centre at (-3, 0), this
        // is (0.2, 0.1).
        grab = e.worldPosition.xy() - transform().position().xy();
    }
    void OnPointerDrag(const engine::PointerEvent& e) override {
        const engine::Vec2 p = e.worldPosition.xy() - grab;
        transform().setPosition({p.x, p.y, 0});
    }
    // Triggers are handled before pointer events in a frame, so the count already reflects where
    // the last drag left the item.
    void OnPointerUp(const engine::PointerEvent&) override { insideAtRelease = inside; }
    void OnTriggerEnter2D(engine::Collider2D&) override { ++inside; }
    void OnTriggerExit2D(engine::Collider2D&) override { --inside; }

private:
    engine::Vec2 grab;
};
}  // namespace

TEST_F(PointerEventsTest, AnItemDraggedIntoATriggerAreaIsInsideWhenReleased) {
    auto* item = Make("Item", {-3, 0, 0});
    auto* dragger = item->gameObject().AddComponent<Dragger>();
    Make("Target", {2, 1, 1}, true);  // behind the item, so presses on the item reach it
    Frame();
    // Grab the item off-centre, drag it over the target in a few frames, release.
    const engine::Vec2 from = Screen({-2.8f, 0.1f, 0}), to = Screen({2.2f, 1.1f, 0});
    input->FeedPointerDown(from);
    Frame();
    // Dividing by 5.0f keeps the fraction from being cut to a whole number; the fifth step lands
    // on the end point, which puts the centre at (2.2 - 0.2, 1.1 - 0.1) = (2, 1).
    for (int i = 1; i <= 5; ++i) {
        input->FeedPointerMove(engine::Lerp(from, to, i / 5.0f));
        Frame();
    }
    input->FeedPointerUp(to);
    Frame();
    EXPECT_EQ(dragger->insideAtRelease, 1);
    EXPECT_NEAR(item->transform().position().x, 2, 1e-3) << "kept its grab offset";
    EXPECT_NEAR(item->transform().position().y, 1, 1e-3);

    // Dragged back out: the count falls again.
    input->FeedPointerDown(to);
    Frame();
    input->FeedPointerMove(from);
    // The first frame's drag moves the item after that frame's triggers were handled, so the exit
    // is noticed in the second.
    Frame(2);
    input->FeedPointerUp(from);
    Frame();
    EXPECT_EQ(dragger->insideAtRelease, 0);
}

TEST_F(PointerEventsTest, LosingFocusReleasesThePressedCollider) {
    Make("Box", {0, 0, 0});
    input->FeedPointerDown(Screen({0, 0, 0}));
    Frame();
    // Stands in for the window losing focus: no position is fed, yet the held object still gets
    // its "up" and isn't left pressed.
    input->FeedReleaseAll();
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("Box down", "Box up"));
}
