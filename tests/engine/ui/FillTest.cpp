// Filled images: which part of the image shows, as a pure function and in the
// draw command a renderer receives.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Fill.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using engine::ui::FillMethod;
using engine::ui::IsPointFilled;

namespace {

// Sums triangle areas, three vertices at a time. Measured in uv the whole image is 1, so the
// result is the filled share; with byPosition it is in square pixels. Overlapping triangles count
// twice, so an overlap shows up as too large a sum.
float Area(const std::vector<engine::ui::UiVertex>& tris, bool byPosition = false) {
    float a = 0;
    // Writing i + 2 < size rather than i < size - 2 matters for an empty list: the unsigned
    // subtraction would wrap and the loop would read past the end.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 p = byPosition ? tris[i].position : tris[i].uv,
                   q = byPosition ? tris[i + 1].position : tris[i + 1].uv,
                   r = byPosition ? tris[i + 2].position : tris[i + 2].uv;
        // Half the cross product of two edges: (0,0), (1,0), (0,1) gives 0.5. Without fabs,
        // triangles wound in opposite directions would cancel out.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

class FillTest : public testsupport::UiTest {};

}  // namespace

TEST(Fill, PointsInsideAndOutsideTheFilledPart) {
    struct Case {
        FillMethod method;
        // The meaning depends on the method: 0 is left for Horizontal but bottom for Vertical and
        // Radial360, where 2 is the top.
        int origin;
        float amount;
        bool clockwise;
        Vec2 uv;
        bool filled;
        const char* why;
    };
    // In uv, v grows upwards. The linear samples sit 0.05 either side of the fill's edge: 0.6 from
    // the left ends at u = 0.6, between 0.55 and 0.65; from the right it ends at 0.4, between 0.35
    // and 0.45. The amount 0 row samples u = 0, right on the start edge, where a plain u <= amount
    // would wrongly count as filled.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.6f, true, {0.55f, 0.5f}, true, "left origin: left part"},
        {FillMethod::Horizontal, 0, 0.6f, true, {0.65f, 0.5f}, false, "left origin: right part empty"},
        {FillMethod::Horizontal, 1, 0.6f, true, {0.45f, 0.9f}, true, "right origin: right part"},
        {FillMethod::Horizontal, 1, 0.6f, true, {0.35f, 0.9f}, false, "right origin: left part empty"},
        {FillMethod::Vertical, 0, 0.25f, true, {0.5f, 0.2f}, true, "bottom origin"},
        {FillMethod::Vertical, 1, 0.25f, true, {0.5f, 0.2f}, false, "top origin"},
        {FillMethod::Horizontal, 0, 0.0f, true, {0.0f, 0.5f}, false, "nothing at amount 0"},
        // Radial 360 from the top, clockwise: a quarter covers the top-right quadrant.
        {FillMethod::Radial360, 2, 0.25f, true, {0.7f, 0.7f}, true, "top, clockwise: top right"},
        {FillMethod::Radial360, 2, 0.25f, true, {0.3f, 0.7f}, false, "top, clockwise: top left not yet"},
        {FillMethod::Radial360, 2, 0.25f, false, {0.3f, 0.7f}, true, "top, counter-clockwise: top left"},
        {FillMethod::Radial360, 2, 0.75f, true, {0.3f, 0.3f}, true, "three quarters reach the bottom left"},
        {FillMethod::Radial360, 2, 0.75f, true, {0.3f, 0.7f}, false, "the last quarter stays empty"},
        {FillMethod::Radial360, 0, 0.5f, true, {0.2f, 0.5f}, true, "bottom, clockwise: the left half"},
        {FillMethod::Radial360, 0, 0.5f, true, {0.8f, 0.5f}, false, "bottom, clockwise: not the right half"},
        {FillMethod::Radial360, 1, 1.0f, true, {0.9f, 0.49f}, true, "whole: just behind the start line too"},
        {FillMethod::Radial180, 0, 0.5f, true, {0.2f, 0.3f}, true, "half of a half-turn from the left"},
        {FillMethod::Radial180, 0, 0.5f, true, {0.8f, 0.3f}, false, "...not the right"},
        {FillMethod::Radial90, 0, 0.5f, true, {0.2f, 0.8f}, true, "corner sweep starts along the left edge"},
        {FillMethod::Radial90, 0, 0.5f, true, {0.8f, 0.2f}, false, "...and has not reached the bottom edge"},
        {FillMethod::Radial360, 2, 0.5f, true, {1.2f, 0.7f}, false, "outside the image"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointFilled(c.method, c.origin, c.amount, c.clockwise, c.uv), c.filled) << c.why;
}

TEST(Fill, TrianglesCoverTheFilledShare) {
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                         FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (float amount : {0.0f, 0.1f, 0.37f, 0.5f, 0.8f, 1.0f}) {
                // Linear fills start at one of two ends, so origins 2 and 3 are left to the radial
                // methods.
                if ((m == FillMethod::Horizontal || m == FillMethod::Vertical) && origin > 1) {
                    continue;
                }
                // Even origins run clockwise and odd ones counter-clockwise. The point check below
                // must use the same expression, or it would test the opposite sweep.
                const auto tris = engine::ui::FillTriangles(m, origin, amount, origin % 2 == 0);
                // Radial fills sweep equal angles, not equal areas, except where the shape is symmetric.
                if (m == FillMethod::Horizontal || m == FillMethod::Vertical || amount == 0 || amount == 0.5f ||
                    amount == 1) {
                    // Radial90 at 0.1 shows why other radial amounts are left out: it sweeps 9
                    // degrees, a triangle with legs 1 and about 0.158, so its area is about 0.079
                    // and not 0.1. At 0.5 the diagonal halves the square.
                    EXPECT_NEAR(Area(tris), amount, 1e-4f) << static_cast<int>(m) << " " << origin << " " << amount;
                }
                // Every triangle's centre is a filled point.
                for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                    // Area alone would accept a fill on the wrong side. The centroid lies strictly
                    // inside its triangle, away from the edges where rounding could decide.
                    const Vec2 centre = (tris[i].uv + tris[i + 1].uv + tris[i + 2].uv) / 3.0f;
                    // A sliver's centre practically lies on its own edge, so the answer there
                    // would hang on rounding.
                    if (Area({tris[i], tris[i + 1], tris[i + 2]}) < 1e-6f) continue;
                    EXPECT_TRUE(IsPointFilled(m, origin, amount, origin % 2 == 0, centre))
                        << static_cast<int>(m) << " " << origin << " " << amount;
                }
            }
}

TEST_F(FillTest, DrawCommandsCarryTheFillInScreenPixels) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    const auto lists = ui->BuildDrawLists();
    ASSERT_EQ(lists.size(), 1u);
    // These point into lists, which must stay alive and unassigned while they are used; the later
    // rebuild therefore goes into its own variable.
    const engine::ui::UiDrawCommand* bar = nullptr;
    const engine::ui::UiDrawCommand* timer = nullptr;
    for (const auto& c : lists[0].commands) {
        if (c.object->name() == "Progress") bar = &c;
        if (c.object->name() == "Timer") timer = &c;
    }
    ASSERT_TRUE(bar && timer);

    // The bar: 920 × 60 at the bottom, filled from the left to 60 %.
    EXPECT_TRUE(bar->filled);
    EXPECT_EQ(bar->fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.6f);
    // Centred on the 1080-wide screen: 540 - 920 / 2 = 80.
    EXPECT_NEAR(bar->rect.x, 80, 0.05f);
    EXPECT_NEAR(bar->rect.width, 920, 0.05f);
    EXPECT_NEAR(Area(bar->triangles, true), 920 * 60 * 0.6f, 1.0f);
    float right = 0;
    for (const auto& v : bar->triangles) right = std::max(right, v.position.x);
    // The area would be the same for a fill from the right. The rightmost vertex tells them apart:
    // 80 + 552 = 632 here, against 1000 at the bar's far end.
    EXPECT_NEAR(right, 80 + 920 * 0.6f, 0.05f);

    // The timer: 240 × 240, three quarters clockwise from the top.
    EXPECT_EQ(timer->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(timer->fillOrigin, 2);
    // Exact although the fill is radial, because the four quadrants of a square are equal: 57600 *
    // 0.75 = 43200.
    EXPECT_NEAR(Area(timer->triangles, true), 240 * 240 * 0.75f, 1.0f);
    const Vec2 centre = timer->rect.center();
    EXPECT_NEAR(centre.x, 540, 0.05f);
    EXPECT_NEAR(centre.y, 960 - 360, 0.05f);

    // Setting the amount changes the next frame's command; 0 draws nothing.
    auto* image = Get<engine::ui::Image>("Menu/Canvas/Timer");
    image->SetFillAmount(0);
    bool drawn = false;
    // A list is a snapshot, so the new amount shows up in a fresh build and not in the one above.
    const auto after = ui->BuildDrawLists();
    for (const auto& c : after[0].commands) drawn = drawn || c.object->name() == "Timer";
    EXPECT_FALSE(drawn);
    // Amounts above 1 are clamped, so 3 reads back as 1.
    image->SetFillAmount(3);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 1);
}
