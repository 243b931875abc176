// The level series: the catalogue, loading, progress after wins and skips,
// the closing sequences' timing and the after-a-loss variant.
#include "game/level/GameController.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "game/foundation/SectionSettings.h"
#include "engine/audio/AudioSource.h"
#include "game/level/Level.h"
#include "game/level/LevelSound.h"
#include "tests/support/GameFixture.h"

namespace {
class GameControllerTest : public testsupport::GameTest {
protected:
    GameController* MakeController() {
        engine::SceneObject* o = scene().CreateObject("GameController");
        return o->AddComponent<GameController>();
    }
    // Level numbers start at 1 and the vector at 0. There is no range check, so level must lie
    // between 1 and the size of Levels.
    static LevelState StateOf(GameController* gc, int level) { return gc->Levels[static_cast<std::size_t>(level - 1)].State(); }
};
}  // namespace

TEST_F(GameControllerTest, FirstLaunchUnlocksLevelOneOnly) {
    GameController* gc = MakeController();
    // An ASSERT, because the loop below indexes up to level 50 and would read past the end of a
    // shorter catalogue.
    ASSERT_EQ(gc->Levels.size(), 50u);
    EXPECT_EQ(StateOf(gc, 1), LevelState::Unlock);
    for (int n = 2; n <= 50; ++n) EXPECT_EQ(StateOf(gc, n), LevelState::Lock) << n;
    EXPECT_EQ(gc->CurrentLevelID(), 1);
    EXPECT_EQ(GameController::Instance(), gc);
}

TEST_F(GameControllerTest, LoadLevelClampsTheNumberAndKeepsOneInstance) {
    GameController* gc = MakeController();
    for (auto [asked, loaded] : {std::pair{0, 1}, {-5, 1}, {51, 50}, {3, 3}}) {
        gc->LoadLevel(asked, false);
        // Lets the destruction of the previous level finish; the count of Level roots below relies
        // on it.
        Frame(1);
        EXPECT_EQ(gc->CurrentLevelID(), loaded) << asked;
        ASSERT_NE(gc->CurrentLevel(), nullptr);
        EXPECT_EQ(gc->CurrentLevelObject()->name(), "Level_" + std::to_string(loaded));
        int levels = 0;
        for (const auto& r : scene().roots()) levels += r->GetComponent<Level>() != nullptr;
        EXPECT_EQ(levels, 1) << "the previous level is gone";
    }
}

TEST_F(GameControllerTest, WinningMovesTheFrontierOnlyFromTheFrontier) {
    GameController* gc = MakeController();
    gc->LoadLevel(1, false);
    // The level played equals the stored LastLevel, so the win marks it passed, unlocks level 2
    // and stores 2.
    gc->NextLevelData();
    EXPECT_EQ(StateOf(gc, 1), LevelState::Pass);
    EXPECT_EQ(StateOf(gc, 2), LevelState::Unlock);
    EXPECT_EQ(SectionSettings::LastLevel(), 2);
    EXPECT_EQ(gc->CurrentLevelID(), 2);

    gc->LoadLevel(1, false);  // an earlier level again
    gc->NextLevelData();
    // Level 1 is behind the frontier of 2, so replaying it neither stores a new value nor unlocks
    // level 3.
    EXPECT_EQ(SectionSettings::LastLevel(), 2);
    EXPECT_EQ(StateOf(gc, 3), LevelState::Lock);
    EXPECT_EQ(gc->CurrentLevelID(), 2) << "still moves on by one";

    SectionSettings::LastLevel(50);
    gc->LoadLevel(50, false);
    gc->NextLevelData();
    EXPECT_EQ(SectionSettings::LastLevel(), 50);
    // There is no level 51, so both the stored progress and the current number stay at 50.
    EXPECT_EQ(gc->CurrentLevelID(), 50);

    gc->IsPlayLevelAds(true);  // opened ahead of progress after a video
    gc->CurrentLevelID(3);
    gc->NextLevelData();
    EXPECT_EQ(StateOf(gc, 3), LevelState::Pass);
    // With the flag set, the win is recorded for level 3 but the current number does not move on
    // to 4.
    EXPECT_EQ(gc->CurrentLevelID(), 3);
}

TEST_F(GameControllerTest, SkippingTheFrontierMovesItOnButLeavesTheSkippedLevelUnpassed) {
    GameController* gc = MakeController();
    SectionSettings::LastLevel(2);
    // Unlocked by hand because the controller was made while the stored frontier was still 1;
    // changing LastLevel afterwards does not update its Levels. Index 1 is level 2.
    gc->Levels[1].State(LevelState::Unlock);
    gc->LoadLevel(2, false);
    gc->SkipLevel();
    EXPECT_EQ(SectionSettings::LastLevel(), 3);
    EXPECT_EQ(gc->CurrentLevelID(), 3);
    // A win would have made this Pass. The skip advances the frontier and leaves the state of the
    // skipped level as it was.
    EXPECT_EQ(StateOf(gc, 2), LevelState::Unlock);
    EXPECT_EQ(StateOf(gc, 3), LevelState::Unlock);

    gc->LoadLevel(50, false);
    gc->SkipLevel();
    Seconds(0.5f);  // the level goes under the fade's full cover
    EXPECT_EQ(gc->CurrentLevel(), nullptr) << "no level after the last one";
}

TEST_F(GameControllerTest, ClosingSequencesTakeTheirTimes) {
    GameController* gc = MakeController();
    struct Case {
        int level;
        bool win;
        float seconds;
    };
    // Level 1 has only a win and a lose pose; level 2 also the play poses.
    for (Case c : {Case{1, true, 1.3f}, Case{2, true, 2.2f}, Case{1, false, 1.0f}, Case{2, false, 1.6f}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.win ? " win" : " lose"));
        gc->LoadLevel(c.level, false);
        Frame(1);
        Level* level = gc->CurrentLevel();
        // Stays at -1 if the callback does not come, which fails the comparison below for all four
        // cases.
        float doneAt = -1;
        const float start = engine::Time::time();
        Callback<> done([&] { doneAt = engine::Time::time() - start; });
        if (c.win)
            level->Win(done);
        else
            level->Lose(done);
        // Longer than the longest sequence, 2.2 s, so the callback has run before the locals it
        // captures by reference go out of scope.
        Seconds(3);
        // The tolerance is one and a half frames, 0.025 s, since the callback can come only on a
        // frame.
        EXPECT_NEAR(doneAt, c.seconds, 1.5f / 60);
    }
}

// The win clip comes with the win pose; the lose clip only with a loss that
// has no play-lose pose of its own. The clip last handed to the level's
// source tells which played.
TEST_F(GameControllerTest, ClosingSequencesPlayTheLevelsWinAndLoseClips) {
    GameController* gc = MakeController();
    SectionSettings::SoundEnable(true);
    const engine::AudioClipPtr winClip = engine::AudioClip::Load("Sounds/click");
    const engine::AudioClipPtr loseClip = engine::AudioClip::Load("Sounds/music");
    // If loading failed, both clips would be null and a silent level would pass the comparison
    // below.
    ASSERT_TRUE(winClip && loseClip);
    struct Case {
        int level;
        bool win;
        engine::AudioClipPtr heard;
    };
    for (const Case& c : {Case{1, true, winClip}, Case{2, true, winClip}, Case{1, false, loseClip}, Case{2, false, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.win ? " win" : " lose"));
        gc->LoadLevel(c.level, false);
        engine::SceneObject* root = gc->CurrentLevelObject();
        // The source is new for each case and has no clip yet. For the loss of level 2 a null clip
        // therefore means that nothing was handed to it.
        auto* source = root->AddComponent<engine::AudioSource>();
        auto* sound = root->AddComponent<LevelSound>();
        sound->winSound = winClip;
        sound->loseSound = loseClip;
        Frame(1);
        Level* level = gc->CurrentLevel();
        if (c.win)
            level->Win(Callback<>([] {}));
        else
            level->Lose(Callback<>([] {}));
        Seconds(3);
        EXPECT_EQ(source->clip, c.heard);
    }
}

TEST_F(GameControllerTest, ALostLevelReloadsItselfInItsAfterALossVariant) {
    GameController* gc = MakeController();
    gc->LoadLevel(1, false);
    gc->ChangeState(GameState::GamePlay);
    Frame(1);
    engine::SceneObject* first = gc->CurrentLevelObject();
    EXPECT_TRUE(first->FindChild("Original")->activeSelf());
    gc->CurrentLevel()->IsLose(true);
    gc->CurrentLevel()->CheckLose();
    // The flag is stored as soon as the loss is detected, before the closing sequence ends, so it
    // is ready when the level loads again.
    EXPECT_TRUE(SectionSettings::IsReplyLevelLose());
    // The loss of level 1 takes 1 s to close, so 2 s also covers the reload.
    Seconds(2);
    engine::SceneObject* again = gc->CurrentLevelObject();
    ASSERT_NE(again, nullptr);
    // The old object has been replaced by now, so first serves for comparing addresses and must
    // not be dereferenced.
    EXPECT_NE(again, first);
    EXPECT_TRUE(again->FindChild("Variant")->activeSelf());
    EXPECT_FALSE(again->FindChild("Original")->activeSelf());
    EXPECT_FALSE(gc->IsReplayLevel()) << "cleared at the end of the load";

    // A win while a popup is in front (state UI) is dropped.
    gc->ChangeState(GameState::UI);
    gc->CurrentLevel()->IsWin(true);
    gc->CurrentLevel()->CheckWin();
    // The winning sequence of level 1 lasts 1.3 s. After 3 s a move to the next level would have
    // shown, so the same object proves that the win was dropped.
    Seconds(3);
    EXPECT_EQ(gc->CurrentLevelObject(), again);
    EXPECT_TRUE(again->FindChild("Tick")->activeSelf()) << "the check marks show all the same";
}

TEST_F(GameControllerTest, TheConnectionWatchChecksEveryThreeSeconds) {
    GameController* gc = MakeController();
    engine::Reachability::SetOverride(false);
    Seconds(2.9f);
    // The connection is already reported as lost, but online keeps its earlier value until the
    // next check.
    EXPECT_TRUE(gc->online()) << "no check before 3 s";
    Seconds(0.2f);
    EXPECT_FALSE(gc->online());
    engine::Reachability::SetOverride(true);
    // The time is now about 6.1 s, just past the second check at 6 s, so the change back is picked
    // up.
    Seconds(3);
    EXPECT_TRUE(gc->online());
    // The override is static; clearing it returns later tests to the real connection state.
    engine::Reachability::SetOverride(std::nullopt);
}
