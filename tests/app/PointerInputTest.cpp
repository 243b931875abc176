// The window's mouse as the finger: what the input system is handed.
#include <gtest/gtest.h>

#include <vector>

#include "app/PointerInput.h"

TEST(PointerInput, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
    struct Case {
        int wx, wy, ww, wh, sw, sh;
        float x, y;
    } cases[] = {
        {0, 0, 540, 960, 540, 960, 0.5f, 959.5f},      // top left
        {539, 959, 540, 960, 540, 960, 539.5f, 0.5f},  // bottom right
        {270, 480, 540, 960, 1080, 1920, 541, 959},    // a high-DPI window: two pixels per point
        {10, 10, 0, 0, 100, 100, 10.5f, 89.5f},        // a window that reports no size
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        app::WindowToScreen(c.wx, c.wy, c.ww, c.wh, c.sw, c.sh, x, y);
        EXPECT_NEAR(x, c.x, 1e-3f) << c.wx << "," << c.wy;
        EXPECT_NEAR(y, c.y, 1e-3f) << c.wx << "," << c.wy;
    }
}

// SDL gives a finger as fractions of the window, y down.
TEST(PointerInput, WindowFractionsBecomeScreenPixelsFromTheBottomLeft) {
    struct Case {
        float fx, fy;
        int sw, sh;
        float x, y;
    } cases[] = {
        {0, 0, 1080, 1920, 0, 1920},  // top left
        {1, 1, 1080, 1920, 1080, 0},  // bottom right
        {0.5f, 0.25f, 540, 960, 270, 720},
        {1.1f, -0.1f, 100, 100, 110, 110},  // a finger dragged past the edge keeps going
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        app::WindowFractionToScreen(c.fx, c.fy, c.sw, c.sh, x, y);
        EXPECT_NEAR(x, c.x, 1e-3f) << c.fx << "," << c.fy;
        EXPECT_NEAR(y, c.y, 1e-3f) << c.fx << "," << c.fy;
    }
}

TEST(PointerInput, TheSinkHearsEveryChangeAndTheLatestStateIsKept) {
    std::vector<app::PointerState> heard;
    app::SetPointerSink([&](const app::PointerState& s) { heard.push_back(s); });
    const unsigned before = app::LatestPointer().sequence;
    app::PointerState s;
    s.down = true;
    s.x = 10;
    s.y = 20;
    app::PublishPointer(s);
    s.down = false;
    app::PublishPointer(s);
    app::SetPointerSink({});
    app::PublishPointer(s);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].down);
    EXPECT_FALSE(heard[1].down);
    EXPECT_EQ(heard[1].sequence, heard[0].sequence + 1);
    EXPECT_EQ(app::LatestPointer().sequence, before + 3) << "kept even with no sink";
    EXPECT_EQ(app::LatestPointer().x, 10);
}
