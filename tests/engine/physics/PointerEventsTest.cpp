// Presses, drags and releases on colliders, fed through the input state and
// delivered by the frame loop.
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

using testing::ElementsAre;
using testsupport::Journal;
using testsupport::Listener;

namespace {
class PointerEventsTest : public testsupport::PhysicsTest {};
}  // namespace

TEST_F(PointerEventsTest, ThePressedColliderHearsDragAndReleaseWhereverThePointerGoes) {
    auto* box = Make("Box", {1, 2, 0});
    auto* listener = box->gameObject().GetComponent<Listener>();
    const engine::Vec2 at = Screen({1, 2, 0});

    input->FeedPointerDown(at);
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("Box down"));
    EXPECT_EQ(listener->last.position, at);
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
    EXPECT_EQ(listener->last.delta, engine::Vec2(0, 0));

    input->FeedPointerUp(far);
    Frame();
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("Box down", "Box drag", "Box drag", "Box up"));
    EXPECT_EQ(listener->last.position, far);
}

TEST_F(PointerEventsTest, APressOnNothingThenDraggedOverAColliderSendsNothing) {
    Make("Box", {0, 0, 0});
    input->FeedPointerDown(Screen({3, 3, 0}));
    Frame();
    input->FeedPointerMove(Screen({0, 0, 0}));
    Frame();
    input->FeedPointerUp(Screen({0, 0, 0}));
    Frame();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PointerEventsTest, ThePressGoesToTheColliderNearestTheCameraThenToTheHigherDrawingOrder) {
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
        Journal().clear();
        auto* a = Make("A", {0, 0, c.zA});
        auto* b = Make("B", {0.2f, 0, c.zB});
        engine::PhysicsWorld::SetDrawingOrderHook([&](const engine::SceneObject& o) {
            return o.name() == "A" ? c.orderA : o.name() == "B" ? c.orderB : 0;
        });
        input->FeedPointerDown(Screen({0.1f, 0, 0}));
        Frame();
        EXPECT_THAT(Journal(), ElementsAre(c.expected));
        input->FeedPointerUp(Screen({0.1f, 0, 0}));
        Frame();
        scene().DestroyImmediate(&a->gameObject());
        scene().DestroyImmediate(&b->gameObject());
    }
}

TEST_F(PointerEventsTest, AColliderBehindTheCameraOrInactiveIsNotPressed) {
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
    Frame();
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
    EXPECT_THAT(Journal(), ElementsAre("A down", "A drag", "A drag", "A up"));
}

namespace {
// Writes what it reads in Update, to pin where input, physics and pointer
// events sit in the frame.
class FrameReader : public engine::Component {
public:
    void Update() override {
        Journal().push_back(std::string("update pressed=") + (engine::Input::GetMouseButton(0) ? "1" : "0"));
    }
};
}  // namespace

TEST_F(PointerEventsTest, InputThenTriggersThenPointerEventsAllComeBeforeUpdate) {
    auto* item = Make("Item", {-3, 0, 0});
    item->gameObject().AddComponent<FrameReader>();
    Make("Area", {0, 0, 0}, true);
    Frame();
    Journal().clear();
    // One frame: the item jumps onto the area and is pressed there.
    item->transform().setPosition({0, 0, 0});
    input->FeedPointerDown(Screen({0.3f, 0, 0}));
    Frame();
    ASSERT_EQ(Journal().size(), 4u) << testing::PrintToString(Journal());
    EXPECT_THAT(std::vector<std::string>(Journal().begin(), Journal().begin() + 2),
                testing::UnorderedElementsAre("Item enter Area", "Area enter Item"));
    EXPECT_EQ(Journal()[2], "Area down") << "same depth and order: the later object takes the press";
    EXPECT_EQ(Journal()[3], "update pressed=1");
}
