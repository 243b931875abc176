// The component lifecycle and the order of one frame, which components rely on.
#include <gmock/gmock.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

using testing::ElementsAre;
using testsupport::Journal;
using testsupport::Recorder;

namespace {

// Runs components through whole frames and compares the order of their callbacks with an expected
// list. Recorder, FrameProbe and the engine hooks write lines to one shared Journal, which SetUp
// empties so that a test sees only its own lines. Most tests set up objects, clear the journal to
// drop the lines of creation, run frames, and match the exact sequence, so a missing, extra or
// misplaced callback fails them. The last test looks up objects and components instead.
class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    Recorder* AddRecorder(engine::SceneObject* o, const std::string& label) {
        return o->AddComponent<Recorder>(label);
    }
};

// Writes one journal line from each step of the frame it can see.
class FrameProbe : public engine::Component {
public:
    void Start() override {
        // The routine goes only as far as its first wait in this frame, so its journal line could
        // come in the next frame at the earliest.
        StartRoutine(Loop());
        // Even with no delay the call is queued, not run on the spot: its line comes after the
        // update and the tweens. The lambda captures nothing, so it does not depend on the probe
        // still being there.
        engine::DelayedCall(0, [] { Journal().push_back("delayed"); });
        Journal().push_back("start");
    }
    void Update() override { Journal().push_back("update"); }
    void LateUpdate() override {
        Journal().push_back("late");
        if (!destroyed_) {
            destroyed_ = true;
            // Only marks the object. OnDestroy comes once the late updates are done, and still
            // before the frame is drawn.
            scene().Destroy(&gameObject());
        }
    }
    void OnDestroy() override { Journal().push_back("destroy"); }

private:
    engine::Routine Loop() {
        co_await engine::NextFrame();
        Journal().push_back("routine");
    }
    // Makes the probe ask for its destruction once only, in its first LateUpdate.
    bool destroyed_ = false;
};

}  // namespace

TEST_F(LifecycleTest, CreationRunsAwakeAndOnEnableAtOnceThenStartBeforeFirstUpdate) {
    engine::SceneObject* o = scene().CreateObject("A");
    AddRecorder(o, "a");
    // No frame has run yet, so both callbacks happened inside AddComponent.
    EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable"));
    Journal().clear();
    Frame(2);
    EXPECT_THAT(Journal(), ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, FrameStepsRunInTheirFixedOrder) {
    // Hooks write the lines for the steps that no component callback shows; the probe supplies the
    // rest.
    engine_->AddHook(engine::FramePhase::Input, [] { Journal().push_back("input"); });
    engine_->AddHook(engine::FramePhase::Physics, [] { Journal().push_back("physics"); });
    engine_->AddHook(engine::FramePhase::PointerEvents, [] { Journal().push_back("pointer"); });
    engine_->AddHook(engine::FramePhase::Tweens, [] { Journal().push_back("tweens"); });
    engine_->AddHook(engine::FramePhase::Draw, [] { Journal().push_back("draw"); });
    scene().CreateObject("Probe")->AddComponent<FrameProbe>();
    Frame(1);
    EXPECT_THAT(Journal(), ElementsAre("input", "physics", "pointer", "start", "update", "tweens", "delayed", "late",
                                       "destroy", "draw"));
    Journal().clear();
    // The routine waited for the next frame, but its owner went at the end of
    // the first: the rest of it never runs.
    Frame(1);
    // The hooks belong to the engine and go on without the probe. Neither its callbacks nor the
    // routine's line appear again.
    EXPECT_THAT(Journal(), ElementsAre("input", "physics", "pointer", "tweens", "draw"));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivationAndCascadeThroughChildren) {
    // The tree is put together outside the scene, where adding a component does not awaken it.
    // Only Attach makes callbacks possible, and here the root is inactive by then.
    auto parent = std::make_shared<engine::SceneObject>("P");
    auto child = std::make_shared<engine::SceneObject>("C");
    auto hidden = std::make_shared<engine::SceneObject>("H");
    hidden->SetActive(false);
    AddRecorder(parent.get(), "p");
    AddRecorder(child.get(), "c");
    AddRecorder(hidden.get(), "h");
    parent->AddChild(child);
    child->AddChild(hidden);
    parent->SetActive(false);
    engine::SceneObject* p = scene().Attach(parent);
    EXPECT_TRUE(Journal().empty()) << "nothing awakes while the root is inactive";

    p->SetActive(true);
    // The parent is both awake and enabled before its child begins, so a child's Awake can count
    // on a ready parent.
    EXPECT_THAT(Journal(), ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"));
    EXPECT_FALSE(hidden->activeInHierarchy());

    Journal().clear();
    p->SetActive(false);
    EXPECT_THAT(Journal(), ElementsAre("p.OnDisable", "c.OnDisable"));
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the object's own switch and outlives the parent's deactivation;
    // activeInHierarchy also needs each ancestor to be active.
    EXPECT_TRUE(child->activeSelf());

    Journal().clear();
    hidden->SetActive(true);  // under an inactive parent: still not active in the hierarchy
    EXPECT_TRUE(Journal().empty());
    p->SetActive(true);
    // Awake runs once in a component's life: p and c are only enabled again, while h, active in
    // the hierarchy for the first time, gets both.
    EXPECT_THAT(Journal(), ElementsAre("p.OnEnable", "c.OnEnable", "h.Awake", "h.OnEnable"));
}

TEST_F(LifecycleTest, DisablingAComponentPairsOnDisableAndOnEnableAndSkipsItsUpdate) {
    engine::SceneObject* o = scene().CreateObject("A");
    Recorder* r = AddRecorder(o, "a");
    Frame(1);
    Journal().clear();
    r->setEnabled(false);
    // Repeating the same value changes nothing, so there is no second OnDisable.
    r->setEnabled(false);
    Frame(1);
    r->setEnabled(true);
    // A frame passed while the component was off, yet there is no Update or LateUpdate line.
    EXPECT_THAT(Journal(), ElementsAre("a.OnDisable", "a.OnEnable"));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    engine::SceneObject* parent = scene().CreateObject("P");
    engine::SceneObject* child = scene().CreateObject("C", &parent->transform());
    AddRecorder(parent, "p");
    Recorder* c = AddRecorder(child, "c");
    // These handles do not keep their targets alive. They turn false, and get() gives null, once
    // the target is gone, which makes them fit to be read after destruction when the raw pointers
    // are not.
    engine::Ref<engine::SceneObject> parentRef = parent->ref();
    engine::Ref<Recorder> childRef = c->ref<Recorder>();
    Frame(1);
    Journal().clear();

    scene().Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    // Only the parent was passed to Destroy; the child is pending because it hangs below it.
    EXPECT_TRUE(scene().IsPendingDestroy(child));
    Frame(1);
    // Both objects still get their full last frame. Then the whole tree is disabled before the
    // first OnDestroy, parent first in each round.
    EXPECT_THAT(Journal(), ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                       "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.get(), nullptr);
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(LifecycleTest, RemovingAComponentAtOnceEndsItBeforeTheFrameEnds) {
    engine::SceneObject* o = scene().CreateObject("A");
    Recorder* r = AddRecorder(o, "a");
    AddRecorder(o, "b");
    engine::Ref<Recorder> handle = r->ref<Recorder>();
    Frame(1);
    Journal().clear();
    // The component ends inside this call, so r must not be used afterwards; the handle is what
    // shows that it is gone.
    EXPECT_TRUE(o->RemoveComponentNow(r));
    EXPECT_THAT(Journal(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(o->GetComponent<Recorder>()->label, "b");
    Journal().clear();
    Frame(1);
    EXPECT_THAT(Journal(), ElementsAre("b.Update", "b.LateUpdate"));
}

// What comes to life during a frame (made in an update, a routine or a delayed
// call, or activated there) starts before that frame is drawn, so nothing its
// Start hides or sets up is ever drawn the way the template left it. Its first
// update is the next frame's; what goes at the end of the frame never starts.
TEST_F(LifecycleTest, ComponentsMadeDuringAFrameStartBeforeItIsDrawn) {
    struct Spawner : engine::Component {
        int frame = 0;
        engine::SceneObject* hidden = nullptr;
        void Update() override {
            ++frame;
            // The first frame brings components to life in three ways: added in an update, woken
            // by activation, and added by a delayed call. The second makes an object and destroys
            // it within the same update.
            if (frame == 1) {
                gameObject().AddComponent<Recorder>("made");
                hidden->SetActive(true);
                engine::DelayedCall(0, [this] { gameObject().AddComponent<Recorder>("delayed"); });
            } else if (frame == 2) {
                engine::SceneObject* doomed = scene().CreateObject("Doomed");
                doomed->AddComponent<Recorder>("doomed");
                scene().Destroy(doomed);
            }
        }
    };
    engine::SceneObject* hidden = scene().CreateObject("Hidden");
    hidden->SetActive(false);
    AddRecorder(hidden, "woken");
    // Update uses hidden without a check, so it has to be set before the first frame.
    scene().CreateObject("S")->AddComponent<Spawner>()->hidden = hidden;
    engine_->AddHook(engine::FramePhase::Draw, [] { Journal().push_back("draw"); });
    Journal().clear();
    Frame(1);
    // The starts follow the order of the scene, not that of creation: Hidden was made before S, so
    // woken starts first although made awoke first.
    EXPECT_THAT(Journal(), ElementsAre("made.Awake", "made.OnEnable", "woken.Awake", "woken.OnEnable", "delayed.Awake",
                                       "delayed.OnEnable", "woken.Start", "made.Start", "delayed.Start", "draw"));
    Journal().clear();
    Frame(1);
    // doomed is awakened, disabled and destroyed in one frame, with no Start or Update between.
    // The other three get their first Update here, a frame after their Start.
    EXPECT_THAT(Journal(), ElementsAre("woken.Update", "doomed.Awake", "doomed.OnEnable", "made.Update",
                                       "delayed.Update", "woken.LateUpdate", "made.LateUpdate", "delayed.LateUpdate",
                                       "doomed.OnDisable", "doomed.OnDestroy", "draw"));
}

TEST_F(LifecycleTest, FindingComponentsAndObjects) {
    engine::SceneObject* root = scene().CreateObject("Root");
    engine::SceneObject* a = scene().CreateObject("A", &root->transform());
    engine::SceneObject* b = scene().CreateObject("B", &a->transform());
    engine::SceneObject* off = scene().CreateObject("Off", &root->transform());
    AddRecorder(b, "b");
    AddRecorder(off, "off");
    off->SetActive(false);
    b->setId("hud.b");

    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->label, "b");
    // The inactive object is left out by default; passing true brings it in and makes two.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search upwards begins with the object itself, so b finds its own recorder.
    EXPECT_EQ(b->GetComponentInParent<Recorder>()->label, "b");
    EXPECT_EQ(scene().Find("Root/A/B"), b);
    EXPECT_EQ(scene().Find("Root/Off"), off) << "paths reach inactive objects";
    EXPECT_EQ(scene().Find("Root/Nope"), nullptr);
    EXPECT_EQ(scene().FindById("hud.b"), b);
    // Paths given to FindChild start below the object, so they leave out Root, while Find and Path
    // begin with the root's name.
    EXPECT_EQ(root->FindChild("A/B"), b);
    EXPECT_EQ(b->Path(), "Root/A/B");
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>(true).size(), 2u);
}
