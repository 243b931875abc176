// Tweens through the real frame loop: timing, loops, time scale, callbacks,
// kill and complete, kill by target, targets that are destroyed, shakes and
// delayed calls.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

using testing::ElementsAre;

namespace {

// Implements both target interfaces in one component, so a single object can be faded and filled
// at once, and the same tween target can also be named through a pointer to a second base.
class Graphic : public engine::Component, public engine::AlphaTarget, public engine::FillTarget {
public:
    float alpha = 1, fill = 0;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float GetFillAmount() const override { return fill; }
    void SetFillAmount(float f) override { fill = f; }
};

// Records where its object is at each end of the frame.
class Watcher : public engine::Component {
public:
    // One entry is added per frame in each list, so comparing the two shows on which side of the
    // tween step each callback ran.
    std::vector<float> seenInUpdate, seenInLateUpdate;
    void Update() override { seenInUpdate.push_back(transform().localPosition().x); }
    void LateUpdate() override { seenInLateUpdate.push_back(transform().localPosition().x); }
};

using engine::Tweens;
using engine::Vec3;

class TweenTimingTest : public testsupport::TweenTest {};

// One row of the timeline table. A frame counts as 1/60 s, so `frames` / 60 minus `delay` is the
// time the tween has been running.
struct MoveCase {
    const char* name;
    float delay;
    // -1 repeats without end, so such a row can have no completion.
    int loops;
    engine::LoopType type;
    int frames;
    float x;  // where the tween from 0 to 6 over 1 s (linear) is after `frames`
    // Drives two checks: how often OnComplete ran, and whether the handle is still active.
    bool complete;
};

class MoveAtFrames : public testsupport::TweenTest, public testing::WithParamInterface<MoveCase> {};

// Runs each row in one go and looks at the state after its last frame. The ease is set to linear
// so that the expected x follows from elapsed time alone.
TEST_P(MoveAtFrames, IsWhereItsTimelineSays) {
    const MoveCase c = GetParam();
    engine::Transform& t = NewTransform();
    int completions = 0;
    engine::Tween tw = Tweens::Move(t, {6, 0, 0}, 1.0f)
                           .SetEase(engine::Ease::Linear)
                           .SetDelay(c.delay)
                           .SetLoops(c.loops, c.type)
                           .OnComplete([&] { ++completions; });
    Frame(c.frames);
    // Time adds up in float steps of a frame, so a position in mid-tween needs a tolerance.
    EXPECT_NEAR(t.position().x, c.x, 1e-3f);
    // The count is compared exactly, so the row that runs to frame 200 would also notice a
    // completion reported more than once.
    EXPECT_EQ(completions, c.complete ? 1 : 0);
    EXPECT_EQ(tw.IsActive(), !c.complete) << "finished tweens are freed";
}

using LT = engine::LoopType;
// Worked rows: "quarter" is 15 frames, 0.25 s, so 6 * 0.25 = 1.5. "yoyoComingBack" is 1.25 s, a
// quarter of the way back from 6, so 4.5. "delayOnlyOnce" is 1.75 s less one 0.5 s delay, leaving
// 1.25 s: a quarter into the second loop, 1.5. "foreverYoyo" is 11.25 s: eleven loops are done,
// the twelfth runs backwards, so 4.5 again.
INSTANTIATE_TEST_SUITE_P(Table, MoveAtFrames,
                         testing::Values(MoveCase{"quarter", 0, 1, LT::Restart, 15, 1.5f, false},
                                         MoveCase{"half", 0, 1, LT::Restart, 30, 3.0f, false},
                                         MoveCase{"oneFrameShort", 0, 1, LT::Restart, 59, 5.9f, false},
                                         MoveCase{"end", 0, 1, LT::Restart, 60, 6.0f, true},
                                         MoveCase{"wellPastTheEnd", 0, 1, LT::Restart, 200, 6.0f, true},
                                         MoveCase{"inTheDelay", 0.5f, 1, LT::Restart, 30, 0.0f, false},
                                         MoveCase{"afterTheDelay", 0.5f, 1, LT::Restart, 45, 1.5f, false},
                                         MoveCase{"endAfterDelay", 0.5f, 1, LT::Restart, 90, 6.0f, true},
                                         MoveCase{"secondLoop", 0, 2, LT::Restart, 90, 3.0f, false},
                                         MoveCase{"twoLoopsDone", 0, 2, LT::Restart, 120, 6.0f, true},
                                         MoveCase{"yoyoComingBack", 0, 2, LT::Yoyo, 75, 4.5f, false},
                                         MoveCase{"yoyoBackHome", 0, 2, LT::Yoyo, 120, 0.0f, true},
                                         MoveCase{"yoyoThreeEndsAway", 0, 3, LT::Yoyo, 180, 6.0f, true},
                                         MoveCase{"delayOnlyOnce", 0.5f, 2, LT::Restart, 105, 1.5f, false},
                                         MoveCase{"forever", 0, -1, LT::Restart, 615, 1.5f, false},
                                         MoveCase{"foreverYoyo", 0, -1, LT::Yoyo, 675, 4.5f, false}),
                         [](const testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

// No ease is set on either tween here, so the first expectation breaks if the default changes: 1 -
// (1 - 0.5)^2 = 0.75, times 4 gives 3.
TEST_F(TweenTimingTest, DefaultEaseIsOutQuadAndDurationZeroLandsInTheFirstFrame) {
    engine::Transform& a = NewTransform("A");
    engine::Transform& b = NewTransform("B");
    Tweens::LocalMove(a, {4, 0, 0}, 1.0f);
    Tweens::LocalMove(b, {4, 0, 0}, 0.0f);
    Frame(30);
    EXPECT_NEAR(a.localPosition().x, 3.0f, 1e-3f);  // out-quad at half time: 0.75 of the way
    EXPECT_FLOAT_EQ(b.localPosition().x, 4.0f);
}

TEST_F(TweenTimingTest, InstallingTwiceKeepsOneSystemAndOneStepPerFrame) {
    // SetUp has already installed the system, so this is the second call and must hand back the
    // same instance.
    EXPECT_EQ(&engine::TweenSystem::Install(*engine_), &tweens());
    engine::Transform& t = NewTransform();
    Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(engine::Ease::Linear);
    Frame(30);
    // With a second stepper the tween would advance two frames' worth per frame and already be at
    // 1 here.
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTimingTest, StartValueIsReadWhenTheDelayEnds) {
    engine::Transform& t = NewTransform();
    Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(engine::Ease::Linear).SetDelay(0.5f);
    Frame(10);
    t.setLocalPosition({4, 0, 0});  // something else moves it during the delay
    // 20 more frames use up the 0.5 s delay, then 30 frames cover half the move. From 4 to 10 that
    // is 7; a start value read at creation would give 5 instead.
    Frame(20 + 30);
    EXPECT_NEAR(t.localPosition().x, 7.0f, 1e-3f);
}

TEST_F(TweenTimingTest, RelativeEndsCountFromTheStart) {
    engine::Transform& t = NewTransform("T", {2, 1, 0});
    // With SetRelative the given value is an offset: {2, 1, 0} plus {1, -1, 0} ends at {3, 0, 0}.
    // In the same way the scale goes from 1 to 1 + 0.5 on all three axes.
    Tweens::LocalMove(t, {1, -1, 0}, 0.5f).SetRelative();
    Tweens::Scale(t, 0.5f, 0.5f).SetRelative();
    Seconds(0.5f);
    EXPECT_EQ(t.localPosition(), (Vec3{3, 0, 0}));
    EXPECT_EQ(t.localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
}

TEST_F(TweenTimingTest, WorldMoveUnderAMovedParent) {
    engine::Transform& parent = NewTransform("Parent", {10, 0, 0});
    parent.setLocalScale({2, 2, 1});
    engine::SceneObject* child = scene().CreateObject("Child", &parent);
    // The goal is in world space while the parent sits at x 10 with scale 2, so the local x has to
    // become (12 - 10) / 2 = 1. Writing the goal straight into the local position would put the
    // child at world x 34.
    Tweens::Move(child->transform(), {12, 4, 0}, 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(child->transform().position().x, 12, 1e-4f);
    EXPECT_NEAR(child->transform().position().y, 4, 1e-4f);
    EXPECT_NEAR(child->transform().localPosition().x, 1, 1e-4f);
}

// Covers the default rotation, which picks the nearer direction, the mode that takes the end angle
// literally, and a world rotation that has to allow for the parent's own turn.
TEST_F(TweenTimingTest, RotationTakesTheShortWayUnlessAskedNotTo) {
    engine::Transform& a = NewTransform("A");
    engine::Transform& b = NewTransform("B");
    a.setLocalEulerAngles({0, 0, 350});
    b.setLocalEulerAngles({0, 0, 0});
    // From 350 to 10 the short way is +20 degrees, so the angle runs up to 370 and passes 360 at
    // half time.
    Tweens::LocalRotate(a, {0, 0, 10}, 1.0f).SetEase(engine::Ease::Linear);
    // Taken the short way, 0 to 360 would be no turn at all; this mode keeps the full turn, so
    // half time is 180.
    Tweens::LocalRotate(b, {0, 0, 360}, 1.0f, engine::RotateMode::FastBeyond360).SetEase(engine::Ease::Linear);
    Frame(30);
    EXPECT_NEAR(a.localEulerAngles().z, 360.0f, 1e-3f);  // through 360, not back through 180
    EXPECT_NEAR(b.localEulerAngles().z, 180.0f, 1e-3f);
    Frame(30);
    // The stored angle may run past 360 instead of wrapping, so only its remainder is compared
    // with the requested 10.
    EXPECT_NEAR(std::fmod(a.localEulerAngles().z, 360.0f), 10.0f, 1e-3f);
    EXPECT_NEAR(b.localEulerAngles().z, 360.0f, 1e-3f);
    // World rotation under a turned parent.
    engine::Transform& parent = NewTransform("P");
    parent.setLocalEulerAngles({0, 0, 90});
    engine::SceneObject* child = scene().CreateObject("C", &parent);
    // The parent is already turned by 90, so the child needs a local turn of -45 to face 45 in the
    // world.
    Tweens::Rotate(child->transform(), {0, 0, 45}, 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(child->transform().eulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(TweenTimingTest, AlphaFillAndGetterSetterTweens) {
    auto* g = scene().CreateObject("Image")->AddComponent<Graphic>();
    engine::Vec2 v2{0, 0};
    engine::Color color = engine::Color::White();
    float volume = 1;
    Tweens::Fade(*g, 0.0f, 0.5f).SetEase(engine::Ease::Linear);
    Tweens::Fill(*g, 1.0f, 1.0f).SetEase(engine::Ease::Linear);
    // These getters and setters hold references to locals of the test, so the locals must outlive
    // the tweens. Each tween here lasts at most 1 s and is over after the 60 frames run below.
    Tweens::To<engine::Vec2>([&] { return v2; }, [&](engine::Vec2 v) { v2 = v; }, engine::Vec2{2, 4}, 1.0f)
        .SetEase(engine::Ease::Linear);
    Tweens::To<engine::Color>([&] { return color; }, [&](engine::Color c) { color = c; }, engine::Color::Clear(), 1.0f)
        .SetEase(engine::Ease::Linear);
    // Relative to the starting volume of 1, the end value -1 means 1 - 1 = 0. After a quarter of
    // the time the volume is 0.75.
    Tweens::To<float>([&] { return volume; }, [&](float v) { volume = v; }, -1.0f, 1.0f)
        .SetRelative()
        .SetEase(engine::Ease::Linear);
    Frame(15);
    // The fade lasts 0.5 s, so 15 frames are half of it, while for the 1 s tweens they are a
    // quarter.
    EXPECT_NEAR(g->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(g->fill, 0.25f, 1e-4f);
    EXPECT_NEAR(v2.y, 1.0f, 1e-4f);
    EXPECT_NEAR(color.a, 0.75f, 1e-4f);
    EXPECT_NEAR(color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(volume, 0.75f, 1e-4f);
    Frame(45);
    EXPECT_FLOAT_EQ(g->alpha, 0);
    EXPECT_FLOAT_EQ(g->fill, 1);
    EXPECT_EQ(v2, (engine::Vec2{2, 4}));
    EXPECT_EQ(color, engine::Color::Clear());
    EXPECT_FLOAT_EQ(volume, 0);
}

TEST_F(TweenTimingTest, ACurveEaseShapesTheTweenButTheEndIsExact) {
    auto* bar = scene().CreateObject("Bar")->AddComponent<Graphic>();
    // A curve that overshoots and comes back short of 1: the bar still ends full.
    const engine::EaseCurve curve({{0, 0, 0, 0}, {0.5f, 0.9f, 0, 0}, {1, 0.6f, 0, 0}});
    // Half of the 7 s falls on the middle key of the curve, so the fill there is that key's value,
    // 0.9.
    Tweens::Fill(*bar, 1.0f, 7.0f).SetEase(curve);
    Seconds(3.5f);
    EXPECT_NEAR(bar->fill, 0.9f, 1e-3f);
    Seconds(3.5f);
    // The curve itself gives 0.6 at this point. The last step has to write the end value instead
    // of the eased one.
    EXPECT_FLOAT_EQ(bar->fill, 1.0f);
}

// Both tweens are alike except for SetUnscaled, so any difference between the two positions comes
// from the time scale.
TEST_F(TweenTimingTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    engine::Transform& scaled = NewTransform("Scaled");
    engine::Transform& unscaled = NewTransform("Unscaled");
    Tweens::LocalMove(scaled, {1, 0, 0}, 1.0f).SetEase(engine::Ease::Linear);
    Tweens::LocalMove(unscaled, {1, 0, 0}, 1.0f).SetEase(engine::Ease::Linear).SetUnscaled();
    engine::Time::setTimeScale(0.5f);
    // 60 frames at half speed are 0.5 s of scaled time but a full second of unscaled time.
    Frame(60);
    EXPECT_NEAR(scaled.localPosition().x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(unscaled.localPosition().x, 1.0f);
    // At scale 0 the scaled tween must hold its place without ending or jumping.
    engine::Time::setTimeScale(0);
    Frame(60);
    EXPECT_NEAR(scaled.localPosition().x, 0.5f, 1e-3f);
    // The scale is set through a static call and not on this test's engine, so it is put back
    // before the test ends.
    engine::Time::setTimeScale(1);
}

TEST_F(TweenTimingTest, TweensMoveAfterUpdateAndBeforeLateUpdate) {
    engine::SceneObject* o = scene().CreateObject("O");
    auto* w = o->AddComponent<Watcher>();
    // A duration of zero puts the whole move into one step, so a single frame shows x as 0 before
    // the step and 1 after it.
    Tweens::LocalMove(o->transform(), {1, 0, 0}, 0.0f);
    Frame(1);
    EXPECT_THAT(w->seenInUpdate, ElementsAre(0.0f));
    EXPECT_THAT(w->seenInLateUpdate, ElementsAre(1.0f));
}

TEST_F(TweenTimingTest, ATweenMadeInACallbackStartsInTheNextFrame) {
    // The pulse of a label: up in 0.25 s, then back in 0.25 s from the completion.
    engine::Transform& t = NewTransform();
    // The follow-up tween is created while the system is still stepping, in the very frame in
    // which the first one completes.
    Tweens::Scale(t, 1.2f, 0.25f).OnComplete([&t] { Tweens::Scale(t, 1.0f, 0.25f); });
    Frame(15);
    // Exactly 1.2 shows that the second tween has not moved yet. Had it stepped in the frame of
    // its creation, the scale would already be lower.
    EXPECT_FLOAT_EQ(t.localScale().x, 1.2f);
    // 14 of the 15 frames of the way back leave the scale above 1, and the next frame lands on it,
    // so the new tween loses no frame either.
    Frame(14);
    EXPECT_GT(t.localScale().x, 1.0f);
    Frame(1);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

// Logs each event by name, so one list shows both the order and the number of calls.
TEST_F(TweenTimingTest, CallbacksRunInOrderAndAsOftenAsTheirEventsHappen) {
    engine::Transform& t = NewTransform();
    std::vector<std::string> log;
    int updates = 0;
    Tweens::LocalMove(t, {1, 0, 0}, 0.25f)
        .SetDelay(0.1f)
        .SetLoops(2)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] {
            ++updates;
            // Only the last frame shows the end: the first loop's last frame is already in the second loop.
            if (t.localPosition().x == 1.0f) log.push_back("update at the end");
        })
        .OnStepComplete([&] { log.push_back("loop"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    // Five frames are about 0.083 s, short of the 0.1 s delay; the sixth reaches it and fires
    // OnStart.
    Frame(5);
    EXPECT_TRUE(log.empty()) << "still in its delay";
    Frame(1);
    EXPECT_THAT(log, ElementsAre("start"));
    // Much longer than the two loops of 15 frames each that remain, so a callback that still ran
    // after the kill would show up in the log.
    Seconds(1);
    // On the last frame the value is written and OnUpdate runs first, then the loop end, the
    // completion and finally the kill. A tween that finishes normally therefore reports OnKill as
    // well.
    EXPECT_THAT(log, ElementsAre("start", "loop", "update at the end", "loop", "complete", "kill"));
    EXPECT_EQ(updates, 31) << "the frame its delay ended, then 30 frames of two loops";
}

// ---------------------------------------------------------------- control

class TweenControlTest : public testsupport::TweenTest {};

// Two equal tweens are ended at the same moment, one plainly and one with the complete flag. The
// first must stay where it is and stay quiet about completion; the second must land on its end and
// report it once.
TEST_F(TweenControlTest, KillStopsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    engine::Transform& a = NewTransform("A");
    engine::Transform& b = NewTransform("B");
    int aDone = 0, bDone = 0, aKilled = 0;
    engine::Tween ta = Tweens::LocalMove(a, {4, 0, 0}, 1).OnComplete([&] { ++aDone; }).OnKill([&] { ++aKilled; });
    engine::Tween tb = Tweens::LocalMove(b, {4, 0, 0}, 1).OnComplete([&] { ++bDone; });
    Frame(10);
    // Read just before the kill, so the check after 30 more frames shows that the tween no longer
    // writes.
    const float aAt = a.localPosition().x;
    ta.Kill();
    tb.Kill(true);
    Frame(30);
    EXPECT_FLOAT_EQ(a.localPosition().x, aAt);
    EXPECT_FLOAT_EQ(b.localPosition().x, 4.0f);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(aKilled, 1);
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(ta.IsActive());
    ta.Kill();  // a dead handle is harmless
    // Restarting a killed tween must not revive it, and neither call may run OnKill a second time.
    ta.Restart();
    EXPECT_EQ(aKilled, 1);
}

TEST_F(TweenControlTest, PausePlayRestartRewindAndComplete) {
    engine::Transform& t = NewTransform();
    int done = 0;
    // Without auto-kill the handle outlives the completion, which the later Restart, Rewind and
    // Complete calls depend on.
    engine::Tween tw =
        Tweens::LocalMove(t, {6, 0, 0}, 1).SetEase(engine::Ease::Linear).SetAutoKill(false).OnComplete([&] { ++done; });
    Frame(30);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    // Frames spent paused do not count: the tween stays at 3 and needs another 30 frames after
    // Play to reach 6.
    Frame(30);
    EXPECT_NEAR(t.localPosition().x, 3.0f, 1e-3f);
    tw.Play();
    EXPECT_TRUE(tw.IsPlaying());
    Frame(30);
    EXPECT_FLOAT_EQ(t.localPosition().x, 6.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(tw.IsActive()) << "without auto-kill a finished tween stays";
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_FALSE(tw.IsPlaying());

    tw.Restart();  // back to where it first started
    // Checked before any frame runs, so Restart itself must write the start value back.
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    Frame(15);
    EXPECT_NEAR(t.localPosition().x, 1.5f, 1e-3f);
    // Unlike Restart, Rewind leaves the tween stopped at its start, so the next 15 frames change
    // nothing.
    tw.Rewind();
    Frame(15);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    EXPECT_FALSE(tw.IsPlaying());
    // Works on a tween that is not playing, and OnComplete runs again, which brings the count to
    // 2.
    tw.Complete();
    EXPECT_FLOAT_EQ(t.localPosition().x, 6.0f);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenControlTest, CompletingATweenStillInItsDelayReadsItsStartFirst) {
    engine::Transform& t = NewTransform("T", {1, 0, 0});
    int started = 0;
    engine::Tween tw = Tweens::LocalMove(t, {2, 0, 0}, 1).SetRelative().SetDelay(5).OnStart([&] { ++started; });
    // No frame has run yet, so the start value has not been read. Complete must read it first,
    // giving 1 + 2 = 3, and must run OnStart on the way; all of this happens inside the call.
    tw.Complete();
    EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(tw.IsActive());
}

// The step walks the list while callbacks end tweens it has passed, end ones
// still ahead, and add new ones: each live tween moves once a frame, an ended
// one never again, a new one from the next frame.
TEST_F(TweenControlTest, CallbacksThatKillAndAddTweensDuringTheStepLoseAndRepeatNone) {
    std::vector<engine::Transform*> ts;
    for (int i = 0; i < 6; ++i) ts.push_back(&NewTransform(("T" + std::to_string(i)).c_str()));
    std::vector<engine::Tween> tweens;
    for (int i = 0; i < 6; ++i)
        tweens.push_back(Tweens::LocalMove(*ts[i], {6, 0, 0}, 1).SetEase(engine::Ease::Linear));
    engine::Transform& late = NewTransform("Late");
    bool done = false;
    // The fourth tween, on its third frame, kills the first (passed) and the
    // sixth (ahead) and starts another.
    int frames = 0;
    // The callback is attached to a tween in the middle of the list, so it has neighbours on both
    // sides: some have already stepped in this frame, others have not.
    tweens[3].OnUpdate([&] {
        if (++frames != 3 || done) return;
        done = true;
        tweens[0].Kill();
        tweens[5].Kill();
        Tweens::LocalMove(late, {6, 0, 0}, 1).SetEase(engine::Ease::Linear);
    });
    // Each tween covers 6 / 60 = 0.1 per frame, so the positions below count steps: 0.3 is three
    // steps and 0.2 is two.
    Frame(3);
    for (int i : {1, 2, 3, 4}) EXPECT_FLOAT_EQ(ts[i]->localPosition().x, 0.3f) << i;
    EXPECT_FLOAT_EQ(ts[0]->localPosition().x, 0.3f) << "killed after its own step in that frame";
    EXPECT_FLOAT_EQ(ts[5]->localPosition().x, 0.2f) << "killed before its step";
    EXPECT_FLOAT_EQ(late.localPosition().x, 0.0f);
    // Six tweens less the two killed plus the one added. The count is already right at the end of
    // the frame in which the callback changed the list.
    EXPECT_EQ(Tweens::Count(), 5u);
    Frame(2);
    for (int i : {1, 2, 3, 4}) EXPECT_FLOAT_EQ(ts[i]->localPosition().x, 0.5f) << i;
    EXPECT_FLOAT_EQ(ts[0]->localPosition().x, 0.3f);
    EXPECT_FLOAT_EQ(ts[5]->localPosition().x, 0.2f);
    // Two frames after its creation the new tween has taken two steps, so none was skipped or
    // doubled.
    EXPECT_FLOAT_EQ(late.localPosition().x, 0.2f);
    EXPECT_EQ(Tweens::Count(), 5u);
    Seconds(1);
    EXPECT_EQ(Tweens::Count(), 0u);
    for (int i : {1, 2, 3, 4}) EXPECT_FLOAT_EQ(ts[i]->localPosition().x, 6.0f) << i;
    EXPECT_FLOAT_EQ(late.localPosition().x, 6.0f);
}

// Ends tweens by transform, by component, by id and by object, and checks each time how many were
// hit and that the others go on.
TEST_F(TweenControlTest, KillByTargetIdAndObject) {
    engine::Transform& a = NewTransform("A");
    engine::Transform& b = NewTransform("B");
    auto* g = a.gameObject().AddComponent<Graphic>();
    int fired = 0;
    Tweens::LocalMove(a, {1, 0, 0}, 1);
    Tweens::Scale(a, 2.0f, 1);
    Tweens::LocalMove(b, {1, 0, 0}, 1).SetId("b-move");
    engine::Tween fade = Tweens::Fade(*g, 0, 1);
    // The last argument ties the call to the transform, so killing that target's tweens cancels
    // the call too.
    Tweens::DelayedCall(
        0.5f, [&] { ++fired; }, false, &a);
    Frame(1);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    EXPECT_TRUE(Tweens::IsTweening(g));
    EXPECT_TRUE(Tweens::IsTweening(static_cast<engine::AlphaTarget*>(g))) << "any base of the target matches";

    // The result counts the move and the scale; the delayed call is cancelled as well but is not
    // part of the number.
    EXPECT_EQ(Tweens::KillTweensOf(&a), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_TRUE(fade.IsActive()) << "the alpha tween targets the component, not the transform";
    EXPECT_EQ(Tweens::KillTweensOf(static_cast<engine::AlphaTarget*>(g)), 1);
    // The id finds the tween without its target, and the flag makes it finish: b is at 1 straight
    // away.
    EXPECT_EQ(Tweens::Kill("b-move", true), 1);
    EXPECT_FLOAT_EQ(b.localPosition().x, 1.0f);
    Seconds(1);
    EXPECT_EQ(fired, 0) << "the delayed call registered with the target went with it";
    EXPECT_EQ(Tweens::Count(), 0u);

    // Killed with `complete`: each lands on its end and says so.
    int ends = 0;
    // The earlier scale tween was killed after one frame, so the scale is no round number and has
    // to be read here.
    const float scaleBefore = a.localScale().x;
    Tweens::LocalMove(a, {7, 0, 0}, 1).OnComplete([&] { ++ends; });
    Tweens::Scale(a, 3.0f, 1).SetLoops(2, engine::LoopType::Yoyo).OnComplete([&] { ++ends; });
    Frame(5);
    EXPECT_EQ(Tweens::KillTweensOf(&a, true), 2);
    EXPECT_FLOAT_EQ(a.localPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(a.localScale().x, scaleBefore) << "an even yoyo ends where it began";
    EXPECT_EQ(ends, 2);

    // An object's own tweens and its transform's.
    Tweens::LocalMove(a, {1, 0, 0}, 1);
    // A getter and setter tween does not know what it belongs to, so SetTarget names the object
    // for it. Killing by object then finds this one and the move on its transform.
    Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(&a.gameObject());
    EXPECT_EQ(Tweens::KillTweensOf(&a.gameObject()), 2);
}

// ---------------------------------------------------------------- targets that go

class TweenTargetGoneTest : public testsupport::TweenTest {};

// Puts four kinds of tweens on one object: a move, a fade, a linked getter and setter pair, and a
// shake. All of them must go when the object does.
TEST_F(TweenTargetGoneTest, ADestroyedObjectsTweensDieWithoutTouchingItOrRunningCallbacks) {
    engine::SceneObject* o = scene().CreateObject("Doomed");
    auto* g = o->AddComponent<Graphic>();
    int updates = 0, completes = 0, kills = 0;
    Tweens::LocalMove(o->transform(), {5, 0, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Tweens::Fade(*g, 0, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // A getter and setter into the component: it would read freed memory if it ran on.
    Tweens::To<float>([g] { return g->fill; }, [g](float f) { g->fill = f; }, 1.0f, 1.0f)
        .SetLink(g->ref<Graphic>())
        .OnComplete([&] { ++completes; });
    engine::Tween shake = Tweens::ShakePosition(o->transform(), 1, 1).OnComplete([&] { ++completes; });
    Frame(30);
    const int updatesBefore = updates;
    // Destruction is put off until the frame ends, so the move still steps once more. That is the
    // single extra update expected below.
    scene().Destroy(o);
    Frame(1);  // the object goes at the end of this frame
    Frame(60);
    EXPECT_EQ(updates, updatesBefore + 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0) << "dying with the target is silent";
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TweenTargetGoneTest, AComponentRemovedAtOnceStopsItsTweenInTheSameFrame) {
    engine::SceneObject* o = scene().CreateObject("Host");
    auto* g = o->AddComponent<Graphic>();
    int completes = 0;
    Tweens::Fade(*g, 0, 0.5f).OnComplete([&] { ++completes; });
    Frame(10);
    // The component goes at once here, without waiting for the end of the frame, so the next step
    // must already notice that the fade has no target.
    o->RemoveComponentNow(g);
    // Longer than what is left of the 0.5 s fade, so a tween that had survived would have
    // completed by now.
    Seconds(1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTargetGoneTest, AnObjectThatGoesDuringTheDelayIsNeverRead) {
    engine::SceneObject* p = scene().CreateObject("Going");
    int started = 0;
    Tweens::LocalMove(p->transform(), {1, 0, 0}, 1).SetDelay(0.5f).OnStart([&] { ++started; });
    // Destroyed before the first frame runs. The second that follows outlasts the 0.5 s delay, at
    // which point a living tween would read its start and call OnStart.
    scene().Destroy(p);
    Seconds(1);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(Tweens::Count(), 0u);
}

// ---------------------------------------------------------------- shake

class ShakeTest : public testsupport::TweenTest {};

TEST_F(ShakeTest, ShakesWithinItsStrengthAndEndsWhereItStarted) {
    // A fixed seed gives the same path on each run, so the distance limits below do not depend on
    // luck.
    engine::Random::Seed(7);
    engine::Transform& t = NewTransform("T", {1, 2, 3});
    bool done = false;
    Tweens::ShakePosition(t, 0.5f, 0.3f, 10, 90, true).OnComplete([&] { done = true; });
    float furthest = 0;
    // The shake lasts 30 frames. All but the last are checked one by one for plane, reach and
    // early completion, and the last is left for the exact return.
    for (int i = 0; i < 29; ++i) {
        Frame(1);
        const Vec3 off = t.localPosition() - Vec3{1, 2, 3};
        EXPECT_FLOAT_EQ(off.z, 0.0f) << "the shake stays in the x-y plane";
        EXPECT_LE(off.Length(), 0.3f + 1e-4f);
        furthest = std::max(furthest, off.Length());
        EXPECT_FALSE(done);
    }
    // Without a lower limit, a shake that did not move at all would pass the checks above.
    EXPECT_GT(furthest, 0.1f);
    Frame(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(t.localPosition(), (Vec3{1, 2, 3}));
}

TEST_F(ShakeTest, TheSameSeedShakesTheSameWay) {
    // Seeds first, then shakes a new transform, so each path depends on nothing but its seed. The
    // 18 frames cover the full 0.3 s, so one shake is over before the next path begins.
    auto path = [&](std::uint64_t seed) {
        engine::Random::Seed(seed);
        engine::Transform& t = NewTransform();
        Tweens::ShakePosition(t, 0.3f, 1, 10, 90, false);
        std::vector<float> xs;
        for (int i = 0; i < 18; ++i) {
            Frame(1);
            xs.push_back(t.localPosition().x);
        }
        return xs;
    };
    EXPECT_EQ(path(3), path(3));
    EXPECT_NE(path(3), path(4));
}

TEST_F(ShakeTest, AShortWobbleWithoutRandomnessGoesOutAndBack) {
    // A tap wobble: 0.1 s, strength 0.3, one vibrato: one shake out and back.
    engine::Random::Seed(1);
    engine::Transform& t = NewTransform();
    bool shaking = true;
    Tweens::ShakePosition(t, 0.1f, 0.3f, 1, 0, true).OnComplete([&] { shaking = false; });
    float furthest = 0;
    // Six frames are the whole 0.1 s, so the loop sees both the way out and the return.
    for (int i = 0; i < 6; ++i) {
        Frame(1);
        furthest = std::max(furthest, t.localPosition().Length());
    }
    EXPECT_FALSE(shaking);
    // Two thirds of the strength must be reached on the way, so the wobble is visible even with
    // this few frames.
    EXPECT_GT(furthest, 0.2f);
    EXPECT_EQ(t.localPosition(), (Vec3{0, 0, 0}));
}

// ---------------------------------------------------------------- delayed calls

class DelayedCallTest : public testsupport::TweenTest {};

// An empty component that only plays the part of whoever asked for the call.
class Requester : public engine::Component {};

TEST_F(DelayedCallTest, FiresEvenWhenWhoAskedIsGoneAndTakesNullCallbacks) {
    engine::SceneObject* o = scene().CreateObject("Level");
    o->AddComponent<Requester>();
    bool fired = false;
    // No target is passed, so nothing ties the call to the object and destroying that object does
    // not cancel it.
    Tweens::DelayedCall(0.6f, [&fired] { fired = true; });
    // A null callback is accepted and takes its place in the queue like any other; when it falls
    // due it must pass without an error.
    Tweens::DelayedCall(0.1f, nullptr);
    EXPECT_EQ(engine_->delayedCalls().Count(), 2u) << "the engine's one scheduler holds them";
    scene().Destroy(o);
    // Runs past the null call at 0.1 s but stops short of 0.6 s; the next 0.1 s brings the first
    // call due.
    Seconds(0.5f);
    EXPECT_FALSE(fired);
    Seconds(0.1f);
    EXPECT_TRUE(fired);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(DelayedCallTest, UnscaledCallsIgnoreTheTimeScale) {
    bool scaled = false, unscaled = false;
    Tweens::DelayedCall(0.5f, [&] { scaled = true; });
    Tweens::DelayedCall(
        0.5f, [&] { unscaled = true; }, true);
    // With the scale at 0 scaled time stands still, so only the call made with the unscaled flag
    // can become due.
    engine::Time::setTimeScale(0);
    Seconds(1);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
    engine::Time::setTimeScale(1);
}

// ---------------------------------------------------------------- without the system

class NoTweenSystemTest : public testsupport::EngineTest {};

// Derives from the plain engine fixture, so no tween system is installed when the tween is
// requested.
TEST_F(NoTweenSystemTest, TweensAskedForWithoutTheSystemAreInertAndSaySo) {
    engine::Transform& t = scene().CreateObject("T")->transform();
    // Even without a system the chained setters must be callable on the returned handle, so
    // calling code needs no check of its own.
    engine::Tween tw = Tweens::LocalMove(t, {1, 0, 0}, 0.1f).SetEase(engine::Ease::Linear).OnComplete([] {});
    EXPECT_FALSE(tw.IsActive());
    // Ten frames are longer than the 0.1 s move, so a working tween would have reached x = 1 by
    // now.
    Frame(10);
    EXPECT_EQ(t.localPosition(), (Vec3{0, 0, 0}));
    EXPECT_GE(Errors(), 1u);
}

}  // namespace
