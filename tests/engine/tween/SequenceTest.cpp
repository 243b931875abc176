// Sequences: placement, callbacks in order, loops, easing as a whole, kill,
// and children whose targets go.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

using testing::ElementsAre;

namespace {

using engine::Ease;
using engine::Tweens;

// Holds its alpha in a plain public field, so a test can read what a fade wrote without going
// through the tween. It starts at 0, which gives a fade to 1 the full distance to travel.
class Label : public engine::Component, public engine::AlphaTarget {
public:
    float alpha = 0;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

class SequenceTest : public testsupport::TweenTest {
protected:
    std::vector<std::string> log;
    // The closure keeps its own copy of the text but only a pointer to the fixture, so it must not
    // run after the fixture is gone. The frame number is read when the callback runs, not when
    // Note is called; the first stepped frame is logged as 1.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
    }
};

TEST_F(SequenceTest, CallbacksAndTweensRunInTimelineOrder) {
    engine::Transform& t = NewTransform();
    engine::Sequence s = Tweens::NewSequence();
    // The move fills 0 to 0.5 s, "a" sits at 0.5 s, and the interval pushes "b" to 0.75 s.
    // Inserted callbacks take a place of their own and add nothing to the length.
    s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("moved")))
        .AppendCallback(Note("a"))
        .AppendInterval(0.25f)
        .AppendCallback(Note("b"))
        .InsertCallback(0.1f, Note("early"))
        .InsertCallback(0, Note("first"))
        .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Seconds(1);
    // At 60 frames a second, 0.1 s is frame 6, 0.5 s is frame 30 and 0.75 s is frame 45. Within
    // one frame the order matters too: a child's completion comes before the callback appended
    // after it, and the sequence's own completion comes last.
    EXPECT_THAT(log, ElementsAre("first@1", "early@6", "moved@30", "a@30", "b@45", "done@45"));
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AppendedTweensStartWhereThePreviousOnesLeftAndJoinedOnesRunAlongside) {
    engine::Transform& t = NewTransform();
    engine::Transform& other = NewTransform("Other");
    // The moves of t fill 0 to 0.5 s and 0.5 to 1 s. Join lines the scale up with the start of the
    // latest appended tween, so it runs from 0.5 to 0.75 s, while Insert puts the other move at
    // 0.25 to 0.5 s.
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(t, {1, 2, 0}, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(other, 3.0f, 0.25f).SetEase(Ease::Linear))
        .Insert(0.25f, Tweens::LocalMove(other, {4, 0, 0}, 0.25f).SetEase(Ease::Linear));
    Frame(30);
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(other.localPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(other.localScale().x, 1.0f) << "the joined tween starts with the second move";
    // Now at 0.75 s: the second move is half way, so y is 1 of 2, and the scale has just ended.
    Frame(15);
    EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-6f) << "the second move started from the first one's end";
    EXPECT_FLOAT_EQ(other.localScale().x, 3.0f);
    Frame(15);
    EXPECT_EQ(t.localPosition(), (engine::Vec3{1, 2, 0}));
}

TEST_F(SequenceTest, AChildsDelayShiftsItsPlace) {
    engine::Transform& t = NewTransform();
    engine::Sequence s = Tweens::NewSequence();
    // The delay counts as part of the child's length: 0.25 + 0.5 = 0.75 s, so the callback
    // appended after it lands on frame 45.
    s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetDelay(0.25f)).AppendCallback(Note("after"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    // Frame 14 is about 0.233 s, the last frame before the 0.25 s delay is over.
    Frame(14);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    Frame(31);
    EXPECT_THAT(log, ElementsAre("after@45"));
}

TEST_F(SequenceTest, APauseOfOnlyAnIntervalCompletesOnTime) {
    // No child tween is needed to give a sequence length; the interval alone carries it to frame
    // 30.
    Tweens::NewSequence().AppendInterval(0.5f).OnComplete(Note("then"));
    // With only a callback the length is zero, and the callback still runs, in the first frame.
    Tweens::NewSequence().AppendCallback(Note("empty"));
    Seconds(1);
    EXPECT_THAT(log, ElementsAre("empty@1", "then@30"));
}

TEST_F(SequenceTest, LinearAsAWholeFadeHoldFade) {
    // A label fades in over 1 s, holds 3 s, fades out over 1 s.
    auto* label = scene().CreateObject("Label")->AddComponent<Label>();
    engine::Sequence s = Tweens::NewSequence();
    // The fades fill 0 to 1 s and 4 to 5 s. Linear applies to the sequence's time only, so at 0.5
    // s the first fade is still shaped by out-quad: 1 - 0.5 * 0.5 = 0.75.
    s.Append(Tweens::Fade(*label, 1, 1)).AppendInterval(3).Append(Tweens::Fade(*label, 0, 1)).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(label->alpha, 0.75f, 1e-3f) << "each fade keeps its own (default) ease";
    // This reaches 2.5 s, inside the hold, where the finished first fade must keep its end value.
    Seconds(2);
    EXPECT_FLOAT_EQ(label->alpha, 1.0f);
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(label->alpha, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EasingTheWholeSequenceRemapsItsTime) {
    engine::Transform& t = NewTransform();
    // In-quad turns half time into 0.5 * 0.5 = 0.25 of the sequence, and the linear child then
    // shows x = 0.25. Without the outer ease it would be 0.5.
    Tweens::NewSequence().Append(Tweens::LocalMove(t, {1, 0, 0}, 1).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Frame(30);
    EXPECT_NEAR(t.localPosition().x, 0.25f, 1e-3f);
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildrenAndRunCallbacksEachTime) {
    engine::Transform& t = NewTransform();
    engine::Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Note("lap"))
        .SetLoops(3)
        .OnStepComplete(Note("step"))
        .OnComplete(Note("done"));
    // Frame 45 is half way through the second lap. Reading 1 of 2 shows that the child went back
    // to 0 at the loop instead of staying at its end.
    Frame(45);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
    Seconds(2);
    // Each lap logs its callback before the step, and the last lap adds the completion after both.
    EXPECT_THAT(log, ElementsAre("lap@30", "step@30", "lap@60", "step@60", "lap@90", "step@90", "done@90"));
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheChildrenBackwards) {
    engine::Transform& t = NewTransform();
    // The way out takes x to 1 by frame 30 and y to 1 by frame 60. The way back undoes them in
    // reverse order: y by frame 90, then x by frame 120.
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, Note("corner"))
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete(Note("home"));
    Frame(60);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-4f);
    Frame(30);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 0.0f, 1e-4f);
    Frame(15);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
    Frame(15);
    EXPECT_EQ(t.localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_THAT(log, ElementsAre("corner@30", "home@120")) << "callbacks fire going forwards only";
}

TEST_F(SequenceTest, NestedSequencesPlayInPlace) {
    engine::Transform& t = NewTransform();
    engine::Sequence inner = Tweens::NewSequence();
    inner.AppendCallback(Note("inner start"))
        .Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f))
        .AppendCallback(Note("inner end"));
    // The inner sequence is placed as one child of 0.5 s starting at 0.25 s, so its callbacks
    // shift to frames 15 and 45. The outer callback shares frame 45 but must come after the inner
    // one.
    Tweens::NewSequence().AppendInterval(0.25f).Append(inner).AppendCallback(Note("outer end"));
    Seconds(1);
    EXPECT_THAT(log, ElementsAre("inner start@15", "inner end@45", "outer end@45"));
}

TEST_F(SequenceTest, KillingASequenceKillsWhatIsInside) {
    engine::Transform& t = NewTransform();
    // The handle is kept so the test can ask about the child after it has become part of the
    // sequence.
    engine::Tween move = Tweens::LocalMove(t, {1, 0, 0}, 1).OnComplete(Note("child done"));
    engine::Sequence s = Tweens::NewSequence();
    s.Append(move).AppendCallback(Note("later")).OnComplete(Note("done"));
    Frame(20);
    const float at = t.localPosition().x;
    // A plain kill runs no completion, neither the child's nor the sequence's, and the child stays
    // where frame 20 left it.
    s.Kill();
    EXPECT_FALSE(move.IsActive());
    Seconds(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, at);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(SequenceTest, AChildWhoseTargetGoesStopsAndTheRestCarriesOn) {
    engine::SceneObject* doomed = scene().CreateObject("Doomed");
    engine::Transform& keeper = NewTransform("Keeper");
    // Both moves last 1 s, so losing one changes neither the length nor the place of "after",
    // which stays on frame 60. The lost child never reports completion.
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(doomed->transform(), {1, 0, 0}, 1).OnComplete(Note("doomed done")))
        .Join(Tweens::LocalMove(keeper, {1, 0, 0}, 1).OnComplete(Note("keeper done")))
        .AppendCallback(Note("after"));
    Frame(20);
    scene().Destroy(doomed);
    Seconds(1);
    EXPECT_THAT(log, ElementsAre("keeper done@60", "after@60"));
    EXPECT_FLOAT_EQ(keeper.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, KillByTargetReachesInsideSequences) {
    engine::Transform& a = NewTransform("A");
    engine::Transform& b = NewTransform("B");
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(a, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Join(Tweens::LocalMove(b, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .OnComplete(Note("done"));
    Frame(30);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // The count covers the one child that targets a. The sequence survives with b alone and still
    // completes on time.
    EXPECT_EQ(Tweens::KillTweensOf(&a), 1);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    Frame(30);
    EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(b.localPosition().x, 1.0f);
    EXPECT_THAT(log, ElementsAre("done@60"));
}

TEST_F(SequenceTest, WhatCannotGoInIsRefusedWithAWarning) {
    engine::Transform& t = NewTransform();
    engine::Sequence s = Tweens::NewSequence();
    // Endless loops would give the sequence no end, so the child counts as 0.25 s. Any warning
    // from this append comes before the count below is taken.
    engine::Tween looping = Tweens::LocalMove(t, {1, 0, 0}, 0.25f).SetLoops(-1);
    s.Append(looping);
    EXPECT_FLOAT_EQ(s.Duration(), 0.25f) << "a tween looping forever plays once inside";
    engine::Tween running = Tweens::Scale(t, 2.0f, 1);
    // One frame is enough to start both the sequence and the separate scale, which is what makes
    // them unfit to be appended or added to.
    Frame(1);
    const std::size_t warnings = engine::Log::CountAt(engine::LogLevel::Warning);
    s.Append(Tweens::LocalMove(t, {2, 0, 0}, 1));  // the sequence has started
    engine::Sequence fresh = Tweens::NewSequence();
    // Three refusals happen here: a running tween, a started sequence and the sequence itself.
    // With the append to the started sequence above that makes four warnings, and the length stays
    // 0.
    fresh.Append(running).Append(s).Append(fresh);
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), warnings + 4);
    EXPECT_FLOAT_EQ(fresh.Duration(), 0.0f);
    Seconds(1);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f) << "a refused tween carries on by itself";
}

}  // namespace
