// Draw commands into triangles: clipping keeps exactly the inside, with the
// sprite's uv following; text lines land by their alignment.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiGeometry.h"

using engine::Vec2;
using engine::ui::Rect;
using engine::ui::UiVertex;

namespace {
// Adds up half the absolute cross product of two edges for each run of three vertices, so winding
// does not matter, and overlapping triangles would count twice.
float Area(const std::vector<UiVertex>& t) {
    float a = 0;
    // Adding 2 to the index, rather than subtracting from the unsigned size, lets an empty list
    // give 0.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        a += std::fabs((t[i + 1].position.x - t[i].position.x) * (t[i + 2].position.y - t[i].position.y) -
                       (t[i + 2].position.x - t[i].position.x) * (t[i + 1].position.y - t[i].position.y)) *
             0.5f;
    return a;
}
// Corners run bottom left, top left, top right, bottom right, with y upwards; the text test reads
// its results by the same indices.
engine::ui::UiDrawCommand Box(Rect r) {
    engine::ui::UiDrawCommand c;
    c.rect = r;
    c.corners[0] = {r.x, r.y};
    c.corners[1] = {r.x, r.yMax()};
    c.corners[2] = {r.xMax(), r.yMax()};
    c.corners[3] = {r.xMax(), r.y};
    return c;
}
}  // namespace

TEST(UiGeometry, ClippingKeepsTheInsideAndItsUv) {
    const auto quad = engine::ui::ImageTriangles(Box({0, 0, 100, 200}));
    EXPECT_NEAR(Area(quad), 20000, 1e-2f);
    struct Case {
        Rect clip;
        float area;
    };
    // The second clip leaves x from 50 to 100 over the full height, 50 × 200 = 10000; the third
    // lies wholly inside, 50 × 100 = 5000; the last misses the quad.
    for (const Case& c : {Case{{-10, -10, 200, 300}, 20000}, Case{{50, 0, 100, 300}, 10000},
                          Case{{25, 50, 50, 100}, 5000}, Case{{200, 0, 10, 10}, 0}}) {
        const auto cut = engine::ui::ClipTriangles(quad, c.clip);
        EXPECT_NEAR(Area(cut), c.area, 0.05f);
        // Still one rectangle (the backends copy it whole), or nothing.
        EXPECT_EQ(cut.size(), c.area > 0 ? 6u : 0u);
        for (const UiVertex& v : cut) {
            // Cut vertices land on the clip's own edges, so this needs Contains to count the edge
            // as inside.
            EXPECT_TRUE(c.clip.Contains(v.position));
            // The quad's uv is its position scaled: the cut keeps that.
            EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-4f);
            EXPECT_NEAR(v.uv.y, v.position.y / 200, 1e-4f);
        }
    }
}

TEST(UiGeometry, ATurnedQuadIsCutIntoTheInsideToo) {
    // The corners set below replace the upright ones; the diagonals are 140 long, so the area is
    // 9800 and the cut should leave 4900.
    auto box = Box({0, 0, 100, 100});
    // A diamond about (50, 50), cut by the right half: half of its area, inside the clip.
    box.corners[0] = {50, -20};
    box.corners[1] = {-20, 50};
    box.corners[2] = {50, 120};
    box.corners[3] = {120, 50};
    const auto quad = engine::ui::ImageTriangles(box);
    const Rect clip{50, -50, 100, 200};
    const auto cut = engine::ui::ClipTriangles(quad, clip);
    EXPECT_NEAR(Area(cut), Area(quad) / 2, 0.05f);
    for (const UiVertex& v : cut) EXPECT_TRUE(clip.Contains(v.position));
}

TEST(UiGeometry, TextLinesByAlignment) {
    auto cmd = Box({100, 100, 400, 300});
    cmd.lines = {"one", "two"};
    cmd.lineHeight = 50;
    const std::vector<float> widths{100, 200};
    using A = engine::ui::TextAnchor;
    struct Case {
        A align;
        Vec2 firstBottomLeft;
        float secondLeft;
    };
    // The box spans x 100 to 500 and y 100 to 400. Centred, the two lines make a block 100 high
    // with its top at 300, so the first line's bottom is 250; its left is 300 - 100 / 2 = 250, the
    // second's 300 - 200 / 2 = 200.
    for (const Case& c : {Case{A::UpperLeft, {100, 350}, 100}, Case{A::MiddleCenter, {250, 250}, 200},
                          Case{A::LowerRight, {400, 150}, 300}}) {
        cmd.alignment = c.align;
        const auto lines = engine::ui::PlaceTextLines(cmd, widths);
        // Stops here on a wrong count, since the checks below index both lines.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[0].corners[0].x, c.firstBottomLeft.x, 1e-3f);
        EXPECT_NEAR(lines[0].corners[0].y, c.firstBottomLeft.y, 1e-3f);
        EXPECT_NEAR(lines[0].corners[2].x - lines[0].corners[0].x, 100, 1e-3f);
        EXPECT_NEAR(lines[1].corners[0].x, c.secondLeft, 1e-3f);
        EXPECT_NEAR(lines[1].corners[1].y, lines[0].corners[0].y, 1e-3f) << "the second line sits under the first";
    }
}
