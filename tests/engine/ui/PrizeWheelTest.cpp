// The prize wheel: the weighted pick, the turn that eases out and stops on the
// chosen piece, the two callbacks, reset, and the wheel as a template.
#include "engine/ui/PrizeWheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::ui::PrizeWheel;
using engine::ui::PrizeWheelPiece;

class PrizeWheelTest : public testsupport::UiTest {
protected:
    // Gives the wheel one piece per chance, in the same order, so a piece's index is its place in
    // the list. The object stays in the scene, so repeated calls leave several wheels there unless
    // the test destroys them.
    PrizeWheel* MakeWheel(std::vector<float> chances) {
        auto* o = scene().CreateObject("Wheel");
        auto* w = o->AddComponent<PrizeWheel>();
        for (float c : chances) {
            PrizeWheelPiece p;
            p.chance = c;
            w->pieces.push_back(p);
        }
        return w;
    }
    // Picks `n` times and counts each piece.
    static std::map<int, int> Picks(PrizeWheel& w, int n) {
        std::map<int, int> count;
        // A piece that was never picked gets no entry here. Callers read it through operator[],
        // which then yields 0.
        for (int i = 0; i < n; ++i) ++count[w.PickPiece()];
        return count;
    }
    // fmod keeps the sign of its input, so -90 stays -90 and needs a full turn added to become
    // 270.
    static float Wrapped(float a) {
        float w = std::fmod(a, 360.0f);
        return w < 0 ? w + 360.0f : w;
    }
};

TEST_F(PrizeWheelTest, PicksInProportionToTheChancesAndNeverAPieceWithoutOne) {
    struct Case {
        std::vector<float> chances;
        std::vector<double> shares;  // expected share of each piece
    } cases[] = {
        {{100, 100, 100, 100}, {0.25, 0.25, 0.25, 0.25}},
        {{100, 0, 300}, {0.25, 0, 0.75}},
        {{0, 0, 5}, {0, 0, 1}},
        {{-20, 50, 50}, {0, 0.5, 0.5}},  // a negative chance counts as none
        {{1, 0, 0, 0, 0, 0, 0, 99}, {0.01, 0, 0, 0, 0, 0, 0, 0.99}},
    };
    // Seeded once for the whole table, so the cases share one random sequence and reordering them
    // changes the draws each one gets.
    engine::Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.chances));
        PrizeWheel* w = MakeWheel(c.chances);
        // With 20000 picks the standard deviation of a share is at most about 0.0035, so the
        // tolerance of 0.02 leaves more than five of them.
        const int n = 20000;
        auto count = Picks(*w, n);
        for (std::size_t i = 0; i < c.shares.size(); ++i) {
            const double share = static_cast<double>(count[static_cast<int>(i)]) / n;
            // A piece without a chance is held to exactly zero picks, because the tolerance below
            // would let a few through.
            if (c.shares[i] == 0) {
                EXPECT_EQ(count[static_cast<int>(i)], 0) << "piece " << i;
            } else {
                EXPECT_NEAR(share, c.shares[i], 0.02) << "piece " << i;
            }
        }
        // The pick leaves each piece's place and running weight on it.
        double total = 0;
        // The weights are cumulative, with negative chances taken as 0: {100, 0, 300} gives 100,
        // 100, 400 and {-20, 50, 50} gives 0, 50, 100. A piece whose weight equals the one before
        // it has no span of its own to be picked from.
        for (std::size_t i = 0; i < w->pieces.size(); ++i) {
            total += std::max(0.0f, c.chances[i]);
            EXPECT_EQ(w->pieces[i].index, static_cast<int>(i));
            EXPECT_DOUBLE_EQ(w->pieces[i].weight, total);
        }
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PrizeWheelTest, TheSameSeedPicksTheSamePieces) {
    PrizeWheel* w = MakeWheel({10, 20, 30, 40, 50});
    std::vector<int> first, second;
    engine::Random::Seed(99);
    for (int i = 0; i < 50; ++i) first.push_back(w->PickPiece());
    // Seeding again restarts the sequence, so the second run sees the same draws as the first.
    engine::Random::Seed(99);
    for (int i = 0; i < 50; ++i) second.push_back(w->PickPiece());
    EXPECT_EQ(first, second);
}

TEST_F(PrizeWheelTest, AWheelWithNoChanceLeftStillLandsSomewhereAndSaysSo) {
    PrizeWheel* w = MakeWheel({0, 0, 0});
    auto count = Picks(*w, 3000);
    // With no weight at all the pick falls back to equal odds, about 1000 each of 3000. The bound
    // of 800 lies well below normal scatter.
    for (int i = 0; i < 3; ++i) EXPECT_GT(count[i], 800) << i;
    EXPECT_GT(engine::Log::CountAt(engine::LogLevel::Warning), 0u);
    // With no pieces there is no index to return, so the pick reports -1.
    EXPECT_EQ(MakeWheel({})->PickPiece(), -1);
}

TEST_F(PrizeWheelTest, ASpinStartsAtOnceEasesOutAndStopsOnThePickedPiece) {
    engine::Random::Seed(3);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        PrizeWheel* w = MakeWheel({100, 100, 0, 100, 100, 100, 100, 100});
        w->duration = 3;
        w->turns = 4;
        // Alternate rounds turn the other way, so both directions go through the same checks.
        w->clockwise = round % 2 == 0;
        int starts = 0, ends = 0;
        PrizeWheelPiece landed;
        w->SetOnSpinStart([&] { ++starts; });
        // Keeps a copy of the reported piece, so it can be compared after the callback has
        // returned.
        w->SetOnSpinEnd([&](const PrizeWheelPiece& p) {
            ++ends;
            landed = p;
        });
        // Read before the spin, as the start of the travelled distance.
        const float before = w->CurrentAngle();
        ASSERT_TRUE(w->Spin());
        EXPECT_EQ(starts, 1) << "the start callback runs when the spin is asked for";
        EXPECT_TRUE(w->IsSpinning());
        EXPECT_FALSE(w->Spin()) << "no second spin while one turns";
        EXPECT_EQ(starts, 1);

        // Turning: the angle only goes one way, fast at first and slow at the end.
        std::vector<float> angles;
        // The cap keeps a wheel that never stops from hanging the test. A 3-second spin has to end
        // within these 200 frames and take at least 170. The angle is stored before the break, so
        // the last entry is the one at rest.
        for (int f = 0; f < 200; ++f) {
            Frame();
            angles.push_back(w->CurrentAngle());
            if (!w->IsSpinning()) break;
        }
        ASSERT_FALSE(w->IsSpinning());
        ASSERT_GE(angles.size(), 170u);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(landed.index, w->TargetPiece());
        EXPECT_NE(landed.index, 2) << "a piece without a chance is never landed on";
        EXPECT_EQ(w->PieceUnderPointer(), landed.index);
        // Within the piece, not beyond its edges.
        const float off = std::remainder(w->CurrentAngle() - w->RestAngleOf(landed.index), 360.0f);
        // Eight pieces of 45 degrees put an edge 22.5 from the middle, and landingSpread scales
        // how much of that may be used. The remainder takes out whole turns: an angle of -1437
        // against a rest angle of 0 is 3 degrees off.
        EXPECT_LE(std::abs(off), 22.5f * w->landingSpread + 0.01f);

        // Measured to the second last entry, the last one recorded while the wheel was still
        // turning. The resting angle is left out here and in the step checks below.
        float travelled = std::abs(angles[angles.size() - 2] - before);
        EXPECT_GE(travelled, 4 * 360.0f) << "whole turns before the last one";
        const float firstStep = std::abs(angles[10] - angles[0]);
        // Also ten frames long, like the first stretch, so the two distances compare as speeds.
        const float lastStep = std::abs(angles[angles.size() - 2] - angles[angles.size() - 12]);
        EXPECT_GT(firstStep, 20 * lastStep) << "it slows down towards the end";
        for (std::size_t i = 1; i + 1 < angles.size(); ++i) {
            const float step = angles[i] - angles[i - 1];
            // Clockwise means a falling angle. A step of 0 is allowed, since the easing can become
            // too slow to show between two frames.
            if (w->clockwise) {
                EXPECT_LE(step, 0.0f) << i;
            } else {
                EXPECT_GE(step, 0.0f) << i;
            }
        }
        Frame(30);
        EXPECT_EQ(ends, 1) << "the end is reported once";
        // The callbacks hold references to this round's locals, so the wheel has to go before they
        // do.
        scene().DestroyImmediate(&w->gameObject());
    }
}

TEST_F(PrizeWheelTest, ResetStopsATurnWithoutReportingItAndTheNextSpinStartsFromThere) {
    PrizeWheel* w = MakeWheel({100, 100, 100, 100});
    w->duration = 2;
    int ends = 0;
    w->SetOnSpinEnd([&](const PrizeWheelPiece&) { ++ends; });
    ASSERT_TRUE(w->Spin());
    Seconds(0.5f);
    const float stoppedAt = w->CurrentAngle();
    w->Reset();
    EXPECT_FALSE(w->IsSpinning());
    // Longer than the 1.5 seconds the turn had left, so an end that was merely delayed would show
    // up here.
    Seconds(3);
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(w->CurrentAngle(), stoppedAt) << "reset leaves the disc where it is";
    ASSERT_TRUE(w->Spin());
    Seconds(2.2f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(w->PieceUnderPointer(), w->TargetPiece());
}

TEST_F(PrizeWheelTest, AnEndCallbackMaySpinAgainAndAWheelWithoutPiecesRefuses) {
    PrizeWheel* w = MakeWheel({1, 1});
    w->duration = 0.5f;
    int ends = 0;
    w->SetOnSpinEnd([&](const PrizeWheelPiece&) {
        // Spinning again from inside the callback works only if the wheel already counts as
        // stopped when it reports the end. The count limits this to one extra spin, and two
        // half-second turns fit in the 1.5 seconds below.
        if (++ends == 1) {
            EXPECT_TRUE(w->Spin());
        }
    });
    ASSERT_TRUE(w->Spin());
    Seconds(1.5f);
    EXPECT_EQ(ends, 2);

    PrizeWheel* empty = MakeWheel({});
    int starts = 0;
    empty->SetOnSpinStart([&] { ++starts; });
    // The refusal comes before the start callback, so a caller is not told of a spin that never
    // happens.
    EXPECT_FALSE(empty->Spin());
    EXPECT_EQ(starts, 0);
    EXPECT_GT(engine::Log::CountAt(engine::LogLevel::Warning), 0u);
}

TEST_F(PrizeWheelTest, ATemplateWheelTurnsItsDiscWithTheIconsAndKeepsThePointerStill) {
    engine::SceneObject* root = Load("Fixtures/Ui/Wheel");
    ASSERT_NE(root, nullptr);
    auto* w = root->GetComponent<PrizeWheel>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->pieces.size(), 8u);
    EXPECT_EQ(w->pieces[3].content.get(), scene().Find("Wheel/Disc/Piece3"));
    EXPECT_EQ(w->pieces[6].chance, 0);
    engine::SceneObject* disc = scene().Find("Wheel/Disc");
    engine::SceneObject* pointer = scene().Find("Wheel/Pointer");
    ASSERT_NE(disc, nullptr);
    // Taken before the spin, for the distances and the stillness check at the end.
    const engine::Vec3 pointerAt = pointer->transform().position();
    int landed = -1;
    w->SetOnSpinEnd([&](const PrizeWheelPiece& p) { landed = p.index; });
    engine::Random::Seed(11);
    ASSERT_TRUE(w->Spin());
    Seconds(2);
    // Wrapped, so that a whole number of turns would not pass for a turned disc.
    EXPECT_NE(Wrapped(disc->transform().localEulerAngles().z), 0.0f);
    Seconds(2.2f);
    ASSERT_GE(landed, 0);
    EXPECT_NE(landed, 6);
    // The landed piece's icon is now the one closest to the pointer.
    engine::SceneObject* icon = scene().Find("Wheel/Disc/Piece" + std::to_string(landed));
    const engine::Vec3 iconAt = icon->transform().position();
    // The icons are children of the disc, so their world positions show where the turn has carried
    // them. The landed one must be strictly nearer to the pointer than each of the other seven.
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 other = scene().Find("Wheel/Disc/Piece" + std::to_string(i))->transform().position();
        if (i != landed) {
            EXPECT_LT((iconAt - pointerAt).Length(), (other - pointerAt).Length()) << i;
        }
    }
    EXPECT_EQ(pointer->transform().position().x, pointerAt.x);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
