// Named eases and ease curves.
#include <gmock/gmock.h>

#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

// Checks named eases against known values and keyed curves against hand-worked points. A table of
// these points feeds one parameterised test, and a loop over the enum's names covers the ends of
// every ease. Both types are also read through FieldCodec, where bad input must leave the target
// unchanged and explain itself in the LoadContext. Curves built in code report bad keys in the log
// instead.
struct EasePoint {
    engine::Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseValues, MatchTheirFormula) {
    const EasePoint p = GetParam();
    EXPECT_NEAR(engine::EvaluateEase(p.ease, p.t), p.expected, 1e-4f) << engine::EnumName(p.ease) << " at " << p.t;
}

using E = engine::Ease;
// Values worked out by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutExpo at 0.25 is
// half of 2 to the -5, or 0.015625. Each Out value mirrors its In partner, so OutBack at 0.8 is 1
// minus InBack at 0.2, which is above 1.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseValues,
    ::testing::Values(EasePoint{E::Linear, 0.25f, 0.25f}, EasePoint{E::InQuad, 0.5f, 0.25f},
                      EasePoint{E::OutQuad, 0.5f, 0.75f}, EasePoint{E::OutQuad, 0.25f, 0.4375f},
                      EasePoint{E::InOutQuad, 0.25f, 0.125f}, EasePoint{E::InOutQuad, 0.75f, 0.875f},
                      EasePoint{E::InCubic, 0.5f, 0.125f}, EasePoint{E::OutCubic, 0.5f, 0.875f},
                      EasePoint{E::InOutCubic, 0.25f, 0.0625f}, EasePoint{E::InOutCubic, 0.75f, 0.9375f},
                      EasePoint{E::InExpo, 0.5f, 0.03125f}, EasePoint{E::OutExpo, 0.5f, 0.96875f},
                      EasePoint{E::InOutExpo, 0.25f, 0.015625f}, EasePoint{E::InOutExpo, 0.75f, 0.984375f},
                      EasePoint{E::InSine, 0.5f, 0.2928932f}, EasePoint{E::OutSine, 0.5f, 0.7071068f},
                      EasePoint{E::InOutSine, 0.25f, 0.1464466f},
                      // The back eases overshoot: in-back dips below 0 before it rises.
                      EasePoint{E::InBack, 0.5f, -0.0876975f}, EasePoint{E::OutBack, 0.5f, 1.0876975f},
                      EasePoint{E::InBack, 0.2f, -0.0464506f}, EasePoint{E::OutBack, 0.8f, 1.0464506f}));

// Compared exactly, because a tween has to land on its end value. The plain exponential formula
// gives 2 to the -10, about 0.001, at time 0, so the ends need handling of their own. Times
// outside 0 to 1 hold the nearer end.
TEST(Ease, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (const auto& [ease, name] : engine::EnumNames<engine::Ease>::values) {
        EXPECT_EQ(engine::EvaluateEase(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(engine::EvaluateEase(ease, 1.0f), 1.0f) << name;
        EXPECT_EQ(engine::EvaluateEase(ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(engine::EvaluateEase(ease, 1.5f), 1.0f) << name;
    }
}

TEST(Ease, NamesReadFromTemplatesAndUnknownNamesFail) {
    engine::Ease e = E::Linear;
    engine::LoadContext ok;
    EXPECT_TRUE(engine::FieldCodec<engine::Ease>::Read(engine::Json("OutBack"), e, ok));
    EXPECT_EQ(e, E::OutBack);
    engine::LoadContext bad("Fixtures/X.json");
    EXPECT_FALSE(engine::FieldCodec<engine::Ease>::Read(engine::Json("OutWobble"), e, bad));
    EXPECT_THAT(bad.error(), testing::HasSubstr("OutWobble"));
    // The failed read left the value from the successful one in place.
    EXPECT_EQ(e, E::OutBack);
}

// A key is written as time, value, tangent coming in and tangent going out.
TEST(EaseCurve, HermiteSegmentsFollowTheirTangents) {
    // Slope 2 out of the first key, flat into the last: s = 0.5 gives 0.25 + 0.5.
    const engine::EaseCurve bulge({{0, 0, 0, 2}, {1, 1, 0, 0}});
    EXPECT_NEAR(bulge.Evaluate(0.5f), 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(bulge.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(bulge.Evaluate(1.0f), 1.0f);
    // Tangents of 1 on both ends draw the straight line.
    const engine::EaseCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
    for (float t : {0.1f, 0.33f, 0.5f, 0.9f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-6f);
    // Flat tangents on three keys: each key is hit exactly, and the curve holds outside them.
    const engine::EaseCurve steps({{0, 0, 0, 0}, {0.5f, 0.8f, 0, 0}, {2, 1, 0, 0}});
    EXPECT_FLOAT_EQ(steps.Evaluate(0.5f), 0.8f);
    // Halfway between two keys with flat tangents the curve is halfway between their values, here
    // 0 and 0.8.
    EXPECT_NEAR(steps.Evaluate(0.25f), 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(steps.Evaluate(-1), 0.0f);
    EXPECT_FLOAT_EQ(steps.Evaluate(3), 1.0f);
    // As an ease, 0..1 spans the keys' times (0..2 here).
    EXPECT_FLOAT_EQ(steps.EvaluateNormalized(0.25f), 0.8f);
}

TEST(EaseCurve, ReadsTheTemplateFormatAndRejectsBadKeys) {
    engine::EaseCurve c;
    engine::LoadContext ok;
    ASSERT_TRUE(engine::FieldCodec<engine::EaseCurve>::Read(
        engine::Json::parse("[[0, 0, 0, 2], [0.5, 0.6], [1, 1, 0.5, 0]]"), c, ok));
    ASSERT_EQ(c.keys().size(), 3u);
    // A key of two numbers gets flat tangents.
    EXPECT_EQ(c.keys()[1], (engine::CurveKey{0.5f, 0.6f, 0, 0}));
    EXPECT_EQ(c.keys()[2], (engine::CurveKey{1, 1, 0.5f, 0}));
    engine::EaseCurve back;
    EXPECT_TRUE(engine::FieldCodec<engine::EaseCurve>::Read(engine::FieldCodec<engine::EaseCurve>::Write(c), back, ok));
    EXPECT_EQ(back, c);

    struct Bad {
        const char* json;
        const char* reason;
    };
    // Equal times are refused as well as falling ones, since a segment of no length has no slope.
    // A key has two numbers or four; three would leave one tangent unstated.
    for (const Bad& b :
         {Bad{"[[0, 0], [0, 1]]", "increase"}, Bad{"[[1, 0], [0.5, 1]]", "increase"},
          Bad{"[[0, 0, 1]]", "[time, value"}, Bad{"[[0, \"a\"]]", "numbers"}, Bad{"{\"time\": 0}", "list of keys"}}) {
        engine::LoadContext ctx("Fixtures/Curve.json");
        engine::EaseCurve kept({{0, 0, 0, 0}, {1, 1, 0, 0}});
        EXPECT_FALSE(engine::FieldCodec<engine::EaseCurve>::Read(engine::Json::parse(b.json), kept, ctx)) << b.json;
        EXPECT_THAT(ctx.error(), testing::HasSubstr(b.reason)) << b.json;
        EXPECT_EQ(kept.keys().size(), 2u) << "a bad curve leaves the field as it was: " << b.json;
    }
}

// A constructor cannot return a failure, so the error goes to the log and the curve stays empty,
// which evaluates to its input: 0.3 gives 0.3.
TEST(EaseCurve, OutOfOrderKeysFromCodeLeaveItLinearWithAnError) {
    // The log is shared by the whole process and this test has no fixture to clear it, so the
    // count below would include earlier errors.
    engine::Log::Clear();
    const engine::EaseCurve c({{1, 0, 0, 0}, {0, 1, 0, 0}});
    EXPECT_TRUE(c.empty());
    EXPECT_FLOAT_EQ(c.EvaluateNormalized(0.3f), 0.3f);
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), 1u);
}

}  // namespace
