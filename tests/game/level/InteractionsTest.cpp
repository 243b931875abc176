// The in-level gestures through the real input state, physics and frame loop.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/DragInteractions.h"
#include "game/level/Interactions.h"
#include "game/level/LevelHint.h"
#include "tests/support/LevelFixture.h"

namespace {
class InteractionsTest : public testsupport::LevelTest {
protected:
    // Looks the path up in the level loaded now. Call it again after Load, since an object of the
    // previous level is no longer the one in play.
    engine::SceneObject* Obj(const std::string& path) { return gc->CurrentLevelObject()->FindChild(path); }
    // The screen position at the moment of the call. An object that has been dragged or nudged has
    // to be asked again.
    engine::Vec2 At(const std::string& path) { return ScreenOf(Obj(path)); }
};
}  // namespace

TEST_F(InteractionsTest, ATapCountsUpTo30PixelsOfSlideAndWinsOnce) {
    Load(4);
    const engine::Vec2 win = At("Win");
    // The limit is inclusive: 31 px is refused here and 30 px is accepted below, on the same
    // object.
    Tap(win, win + engine::Vec2{31, 0});
    EXPECT_FALSE(level()->IsWin()) << "31 px is a slide, not a tap";
    Tap(win, win + engine::Vec2{30, 0});
    EXPECT_TRUE(level()->IsWin());
    EXPECT_TRUE(gc->IsState(GameState::UI)) << "the win was accepted";
    EXPECT_TRUE(Obj("Win")->GetComponent<OnTap>()->hasTap);
    Seconds(0.3f);
    EXPECT_NEAR(Obj("Win")->transform().localScale().x, 1.1f, 1e-4) << "a deciding tap grows the object";
}

TEST_F(InteractionsTest, ALosingTapReportsALossAndTheNeutralOneOnlyWobbles) {
    Load(4);
    const engine::Vec2 neutral = At("Neutral");
    const engine::Vec3 home = Obj("Neutral")->transform().localPosition();
    Tap(neutral, neutral);
    EXPECT_TRUE(Obj("Neutral")->GetComponent<OnTap>()->isShaking);
    Tap(neutral, neutral);  // during the wobble: ignored
    Seconds(0.3f);
    EXPECT_FALSE(Obj("Neutral")->GetComponent<OnTap>()->isShaking);
    // An exact comparison, so the wobble has to put the object back on its starting spot and not
    // merely near it. The ignored second tap must not shift that spot either.
    EXPECT_EQ(Obj("Neutral")->transform().localPosition(), home);
    EXPECT_FALSE(level()->IsLose());

    Tap(At("Lose"), At("Lose"));
    EXPECT_TRUE(level()->IsLose());
}

TEST_F(InteractionsTest, ShowHideAndPlayTapsOpenTheNextStage) {
    Load(4);
    level()->UseHint();  // bought: the first hint shows
    EXPECT_TRUE(Obj("Hints/First")->activeSelf());
    Tap(At("Lid"), At("Lid"));
    EXPECT_FALSE(Obj("Lid")->activeSelf());
    EXPECT_TRUE(Obj("Under")->activeSelf());
    // Tapping the lid both swaps the lid for what lies under it and moves the level to its second
    // stage, which decides which hint is shown.
    EXPECT_TRUE(level()->hint2);
    EXPECT_FALSE(Obj("Hints/First")->activeSelf()) << "the second-stage hint replaces the first";
    EXPECT_TRUE(Obj("Hints/Second")->activeSelf());

    Tap(At("Switch"), At("Switch"));
    EXPECT_TRUE(Obj("Revealed")->activeSelf());
    EXPECT_FALSE(Obj("Covered")->activeSelf());
}

TEST_F(InteractionsTest, APressShorterThanAFifthOfAUnitBurstsALongerOneTrails) {
    engine::SceneObject* trail = scene().CreateObject("Trail");
    // The trail, the pool and the burst template are handed to the controller before the level
    // loads, so the gestures below have effects to show.
    gc->FxWipe = trail->ref();
    auto* pool = scene().CreateObject("Pool")->AddComponent<ObjectPooling::ObjectPoolManager>();
    gc->PoolManager = pool->ref<ObjectPooling::ObjectPoolManager>();
    gc->FxTap = engine::TemplateRef{"Effects/TapBurst"};
    Load(4);
    const engine::Vec2 empty = ScreenOfWorld({0, -6});
    // 0.2 units are 38.4 px here.
    Tap(empty, empty + engine::Vec2{38, 0});
    EXPECT_FALSE(trail->activeSelf());
    engine::SceneObject* burst = scene().Find("TapBurst");
    ASSERT_NE(burst, nullptr) << "a short press bursts";
    EXPECT_NEAR(burst->transform().position().y, -6, 1e-3) << "at the press point";
    Seconds(2.1f);
    EXPECT_FALSE(burst->activeSelf()) << "and the burst goes back to the pool";
    Press(empty);
    // 60 px is 60 / 192 = 0.3125 units, past the limit of 0.2, so the trail comes on.
    MoveTo(empty + engine::Vec2{60, 0});
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_NEAR(trail->transform().position().x, 60 / 192.0f, 1e-3);
    MoveTo(empty);  // back near the start: the trail keeps following
    EXPECT_TRUE(trail->activeSelf());
    Release(empty);
    EXPECT_FALSE(trail->activeSelf());
    // It ended back within 0.2 of where it began, so it bursts too, reusing the pooled one.
    EXPECT_EQ(pool->IdleCount(gc->FxTap), 0u);
    // The same object as the first burst is active again, which shows that it came from the pool
    // and was not created anew.
    EXPECT_TRUE(burst->activeSelf());
}

TEST_F(InteractionsTest, DropsCountOnAreasSnapNearTheirSpotAndWinWhenAllAreIn) {
    Load(5);
    const engine::Vec2 plate = ScreenOfWorld({0, 2});
    // 0.6 units from the spot: stays where it was dropped.
    Drag(At("Cheese"), ScreenOfWorld({0.6f, 2}));
    // The drop counts because it is on the area; being near enough to snap is a separate matter.
    EXPECT_EQ(level()->countCompareTarget, 1);
    EXPECT_FALSE(level()->IsWin()) << "one of two is not enough";
    EXPECT_NEAR(Obj("Cheese")->transform().position().x, 0.6f, 0.01f);
    Seconds(0.3f);
    // Moved within 0.4 of the spot: snaps onto it.
    Drag(At("Cheese"), ScreenOfWorld({0.4f, 2}));
    EXPECT_NEAR(Obj("Cheese")->transform().position().x, 0.0f, 1e-4);
    Seconds(0.3f);
    // Off the plate onto nothing: back home, and the count drops again.
    Drag(At("Cheese"), ScreenOfWorld({-4, 5}));
    Frame(1);
    // Leaving the area takes back what the drop had added, so the same item can't be counted twice
    // by carrying it in and out.
    EXPECT_EQ(level()->countCompareTarget, 0);
    EXPECT_NEAR(Obj("Cheese")->transform().position().x, -3, 1e-4);
    EXPECT_NEAR(Obj("Cheese")->transform().position().y, -3, 1e-4);
    EXPECT_EQ(Obj("Cheese")->transform().position().z, 0);

    Seconds(0.3f);
    Drag(At("Cheese"), plate);
    Seconds(0.3f);
    // Dropped 100 px beside the plate's centre: the win needs both items on their area, not both
    // on one exact point.
    Drag(At("Tomato"), plate + engine::Vec2{100, 0});
    EXPECT_TRUE(level()->IsWin());
}

TEST_F(InteractionsTest, ALosingAreaLosesAndItsCountNeverGoesBelowZero) {
    Load(5);
    Drag(At("Cheese"), ScreenOfWorld({0, -6}));
    EXPECT_TRUE(level()->IsLose());
    EXPECT_EQ(level()->countTargetLose, 1);
    // Set to 0 by hand while the cheese still lies on the losing area. Dragging it away would take
    // off one more and give -1, so this reaches the floor at zero.
    level()->countTargetLose = 0;
    Drag(At("Cheese"), ScreenOfWorld({4, 5}));
    Frame(1);
    EXPECT_EQ(level()->countTargetLose, 0);
}

TEST_F(InteractionsTest, PlayAreasConsumeItemsAndRevealTheNextObjectEachTime) {
    Load(6);
    const engine::Vec2 nest = ScreenOfWorld({0, 3});
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        Drag(At("Worm_" + std::to_string(i)), nest);
        Seconds(0.3f);
        // After drop i the first i chicks are visible: for i = 2 chicks 1 and 2 are active and
        // chick 3 is not. Each item thus reveals exactly one more.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(Obj("Chick_" + std::to_string(k))->activeSelf(), k <= i);
        EXPECT_TRUE(Obj("Worm_" + std::to_string(i))->GetComponent<HandleDragDrop>()->isNoDrag);
    }
    EXPECT_TRUE(level()->IsWin());
}

TEST_F(InteractionsTest, APinchClampsAtTheMinimumAndWins) {
    Load(7);
    const engine::Vec2 c = At("Balloon");
    // The first finger lands on the balloon (it takes the press), then the second.
    input().FeedTouchDown(0, c);
    Frame(1);
    // The second finger comes a frame later, 200 px away. That is the distance the pinch is
    // measured against.
    input().FeedTouchDown(1, c + engine::Vec2{200, 0});
    Frame(1);
    input().FeedTouchMove(1, c + engine::Vec2{80, 0});  // 40 % of the first distance
    Frame(1);
    // The fingers close from 200 px to 80 px, a factor of 0.4. The scale stops at the minimum of
    // 0.5, and reaching it is enough to win.
    EXPECT_FLOAT_EQ(Obj("Balloon")->transform().localScale().x, 0.5f);
    EXPECT_TRUE(level()->IsWin());
    input().FeedTouchUp(1, c + engine::Vec2{80, 0});
    input().FeedTouchUp(0, c);
    Frame(2);
}

TEST_F(InteractionsTest, ADirectedSwipeMustBeLongerThan50Pixels) {
    Load(7);
    const engine::Vec2 c = At("Carrot");
    // Exactly 50 px is still too short; the last swipe, with 51 px, is the first that counts.
    Drag(c, c + engine::Vec2{-50, 0});
    // The win is reported at the end of the swipe's animation, so a check right after the drag
    // would prove nothing. The same wait precedes each check below.
    Seconds(0.5f);
    EXPECT_FALSE(level()->IsWin());
    Drag(c, c + engine::Vec2{60, 0});  // right is not allowed
    Seconds(0.5f);
    EXPECT_FALSE(level()->IsWin());
    Drag(c, c + engine::Vec2{-51, 0});
    Seconds(0.5f);
    EXPECT_TRUE(level()->IsWin()) << "the animation's end called TapToWin";
}

TEST_F(InteractionsTest, ASwipeTheObjectDoesNotTakeNudgesItAlongTheFingerAndBack) {
    Load(7);
    engine::SceneObject* carrot = Obj("Carrot");
    carrot->GetComponent<SwipeDetector>()->nudge = 0.4f;
    const engine::Vec3 home = carrot->transform().localPosition();
    const engine::Vec2 c = At("Carrot");
    struct Case {
        const char* what;
        engine::Vec2 by;
        bool wobble;  // too small to have a direction
    };
    // Only a left swipe longer than 50 px is taken. The first two cases are long enough but go the
    // wrong way, the third goes left but is too short, and the tap has no direction at all.
    for (const Case& k : {Case{"the wrong way", {80, 0}, false}, Case{"upwards", {0, 70}, false},
                          Case{"too short", {-40, 0}, false}, Case{"a tap", {0, 0}, true}}) {
        SCOPED_TRACE(k.what);
        Drag(c, c + k.by);
        EXPECT_TRUE(carrot->GetComponent<SwipeDetector>()->isNudging);
        // Long enough to be under way and short enough not to be back yet, so the offset can be
        // measured.
        Seconds(0.08f);
        const engine::Vec3 off = carrot->transform().localPosition() - home;
        if (!k.wobble) {
            // A positive dot product means the same way as the finger; the zero cross product
            // below means no sideways part. For the swipe (80, 0) and an offset (d, 0) they are
            // 80d and 0. A tap has the vector (0, 0), which would make both meaningless, so it is
            // left out.
            EXPECT_GT(off.x * k.by.x + off.y * k.by.y, 0.0f) << "moves along the swipe";
            EXPECT_NEAR(off.x * k.by.y - off.y * k.by.x, 0.0f, 1e-3f) << "and only along it";
        }
        Seconds(0.4f);
        EXPECT_FALSE(carrot->GetComponent<SwipeDetector>()->isNudging);
        EXPECT_NEAR(engine::Vec3::Distance(carrot->transform().localPosition(), home), 0.0f, 1e-4f) << "springs back";
        EXPECT_FALSE(level()->IsWin());
    }
    Drag(c, c + engine::Vec2{-60, 0});
    EXPECT_FALSE(carrot->GetComponent<SwipeDetector>()->isNudging) << "the swipe it takes plays its own animation";
    Seconds(0.5f);
    EXPECT_TRUE(level()->IsWin());
}

TEST_F(InteractionsTest, RubbingGivesEveryColliderPassedTheNewPictureAndWinsOnTheTarget) {
    Load(7);
    auto* window = Obj("Window")->GetComponent<engine::SpriteRenderer>();
    // A copy of the picture, not a reference, so it still holds the old one after the rub has
    // replaced it.
    const auto foggy = window->sprite;
    const engine::Vec2 w = At("Window");
    Press(w);
    MoveTo(w + engine::Vec2{5, 0});  // not yet 8 px
    MoveTo(w + engine::Vec2{7, 0});
    EXPECT_EQ(window->sprite, foggy);
    MoveTo(w + engine::Vec2{20, 0});  // now past 8 px: the test starts next frame
    // This further move supplies the frame in which the rub is tested; the move before it only
    // crosses the limit.
    MoveTo(w + engine::Vec2{30, 0});
    EXPECT_NE(window->sprite, foggy);
    EXPECT_TRUE(level()->IsWin());
    Release(w + engine::Vec2{30, 0});
}

TEST_F(InteractionsTest, FlicksFireOnlyWithinTheirTimeWindow) {
    engine::SceneObject* o = scene().CreateObject("Flicks");
    auto* im = o->AddComponent<InputManager>();
    int right = 0;
    im->OnSwipeRight.AddListener([&] { ++right; });
    const engine::Vec2 p{300, 300};
    Press(p);
    MoveTo(p + engine::Vec2{15, 0});
    EXPECT_EQ(right, 1);
    Seconds(0.35f);
    // A step of 25 px, longer than the 15 px that fired before, so it is the time alone that
    // refuses it.
    MoveTo(p + engine::Vec2{40, 0});
    EXPECT_EQ(right, 1) << "no flick later than 0.3 s after the press";
    Release(p);
}

// Gesture lengths are in pixels of the 1080 x 1920 layout: the same flick or swipe, as a share of
// the screen, counts the same in a small window, at a phone's scale 1 and at its scale 3.
TEST_F(InteractionsTest, FlicksAndSwipesCountTheSameAtEveryScreenSize) {
    // The screen size outlives this test, so it is kept here and put back at the end.
    const int width = engine::Screen::width(), height = engine::Screen::height();
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{360, 640}, std::pair{1170, 2080}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        engine::Screen::SetSize(w, h);
        // Turns layout pixels into real ones: a third at 360 wide and about 1.08 at 1170 wide.
        const float scale = static_cast<float>(w) / 1080.0f;

        engine::SceneObject* o = scene().CreateObject("Flicks");
        auto* im = o->AddComponent<InputManager>();
        int up = 0;
        im->OnSwipeUp.AddListener([&] { ++up; });
        const engine::Vec2 p{w / 2.0f, h / 3.0f};
        Press(p);
        MoveTo(p + engine::Vec2{0, 8 * scale});
        EXPECT_EQ(up, 0) << "8 of the layout's pixels in a frame is a slow drag";
        // The finger is now 20 layout pixels from the press, but the step since the last frame is
        // 12, and that step makes the flick.
        MoveTo(p + engine::Vec2{0, 8 * scale + 12 * scale});
        EXPECT_EQ(up, 1) << "12 is a flick";
        Release(p);
        // The listener refers to this round's own counter, which ends with the round. Were the
        // object kept, the next round's gestures would call into a dead variable.
        scene().DestroyImmediate(o);

        Load(7);
        // Taken after the new size is set and the level loaded, since the same object lies at
        // other pixels on each screen.
        const engine::Vec2 c = At("Carrot");
        // At 360 wide the limit of 50 layout pixels is about 16.7 real ones: 48 become 16 and fall
        // short, while 54 become 18 and pass.
        Drag(c, c + engine::Vec2{-48 * scale, 0});
        Seconds(0.5f);
        EXPECT_FALSE(level()->IsWin()) << "48 of the layout's pixels is too short a swipe";
        Drag(c, c + engine::Vec2{-54 * scale, 0});
        Seconds(0.5f);
        EXPECT_TRUE(level()->IsWin());
    }
    engine::Screen::SetSize(width, height);
}
