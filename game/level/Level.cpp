/*
 * Runs one loaded level: its result flags, the pointer trail and the timed pose changes that close
 * it. CheckWin and CheckLose pass a flag set beforehand to the GameController, whereas TapToWin
 * and TapToLose go to it directly. Win and Lose set their flag themselves, play the closing poses
 * and then call back. A level flagged as won ignores CheckLose, and one flagged as lost ignores
 * CheckWin.
 */
#include "game/level/Level.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"
#include "game/level/GameController.h"
#include "game/ui/GamePlay.h"
#include "game/ui/UIController.h"
#include "game/level/LevelHint.h"
#include "game/level/LevelLists.h"
#include "game/level/LevelSound.h"
#include "engine/input/Input.h"
#include "game/foundation/Utility.h"
#include "game/level/Pose.h"

ENGINE_COMPONENT(Level);

void Level::Describe(engine::TypeInfo<Level>& t) {
    t.Field("Hint2", &Level::Hint2)
        .Field("Tick", &Level::Tick)
        .Field("Show", &Level::Show)
        .Field("Hide", &Level::Hide)
        .Field("poseBefore", &Level::poseBefore)
        .Field("posePlay", &Level::posePlay)
        .Field("poseWin", &Level::poseWin)
        .Field("posePlayLose", &Level::posePlayLose)
        .Field("poseLose", &Level::poseLose)
        .Field("ListWin", &Level::ListWin)
        .Field("ListLose", &Level::ListLose)
        .Field("ListTapOn", &Level::ListTapOn)
        .Field("ListTapOff", &Level::ListTapOff)
        .Field("ListDragOn", &Level::ListDragOn)
        .Field("levelHint", &Level::levelHint)
        .Method("TapToWin", &Level::TapToWin)
        .Method("TapToLose", &Level::TapToLose)
        .Method("CheckWin", &Level::CheckWin)
        .Method("CheckLose", &Level::CheckLose)
        .Method("ShowHideObjLose", &Level::ShowHideObjLose)
        .Method("ResetCountObject", &Level::ResetCountObject);
}

void Level::Start() {
    usehint = false;
    IsDragGame = false;
    isTrailRender = false;
    countCompareTarget = 0;
    countTargetLose = 0;
    if (engine::Camera* cam = engine::Camera::main()) mainCamera = cam->ref<engine::Camera>();
    engine::Input::setMultiTouchEnabled(false);
    if (auto* sound = gameObject().GetComponent<LevelSound>()) levelSound = sound->ref<LevelSound>();
    // The Tick objects stay hidden until CheckWin shows them.
    SetActiveAll(Tick, false);
}

// Separates a short press from a swipe by distance in world units. After a press at (1, 1), a
// release at (1.1, 1) calls SpawnHealth, while moving to (1.3, 1) starts the trail.
void Level::Update() {
    if (Utility::CheckTouchUI()) return;
    GameController* gc = GameController::Instance();
    engine::SceneObject* trail = gc ? gc->FxWipe.get() : nullptr;
    const engine::Vec3 p = PointerWorld();
    if (engine::Input::GetMouseButtonDown(0)) {
        startSwipePosition = p;
        isSwiping = true;
    }
    if (engine::Input::GetMouseButton(0) && isSwiping) {
        // Once the finger is more than 0.2 units away the trail follows it for the rest of the press.
        if (engine::Vec2::Distance(p.xy(), startSwipePosition.xy()) > 0.2f) trailStarted_ = true;
        // In a drag game the finger carries an object, so no trail is drawn.
        if (trailStarted_ && !IsDragGame && gc) {
            gc->PlayEffct(p);
            if (trail) trail->SetActive(true);
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (trail) trail->SetActive(false);
        // The effect appears where the press began, not where the finger was lifted.
        if (engine::Vec2::Distance(p.xy(), startSwipePosition.xy()) <= 0.2f && gc) gc->SpawnHealth(startSwipePosition);
        isSwiping = false;
        trailStarted_ = false;
    }
}

void Level::HintsOff() {
    if (LevelHint* hint = levelHint.get()) hint->UseHintOff();
}

// Hints go off and the Tick objects appear even if the win flag is not set; only the report to the
// controller depends on it.
void Level::CheckWin() {
    if (isLose_) return;
    HintsOff();
    SetActiveAll(Tick, true);
    if (isWin_) {
        isTrailRender = true;
        if (GameController* gc = GameController::Instance()) gc->DoWin();
        // The trail is hidden here because the finger may still be down when the win is reported.
        if (GameController* gc = GameController::Instance())
            if (engine::SceneObject* trail = gc->FxWipe.get()) trail->SetActive(false);
    }
}

void Level::CheckLose() {
    if (isWin_) return;
    HintsOff();
    if (isLose_) {
        // Stored before DoLose, so code called from there already finds it set.
        SectionSettings::IsReplyLevelLose(true);
        if (GameController* gc = GameController::Instance()) gc->DoLose();
    }
}

// Each timed step holds weak handles: if the level is destroyed meanwhile, the
// poses read as missing and the step does nothing to them.
void Level::Win(Callback<> onComplete) {
    // A call after the level is decided returns without ever calling onComplete, so callers must
    // not rely on it in that case.
    if (isWin_ || isLose_) return;
    isWin_ = true;
    HintsOff();
    engine::Ref<Pose> before = poseBefore, play = posePlay, win = poseWin;
    engine::Ref<LevelSound> sound = levelSound;
    // With a play pose the callback comes after 0.3 + 0.9 + 1.0 = 2.2 seconds, without one after
    // 0.3 + 1.0 = 1.3. The lambdas copy the handles and the callback instead of capturing this,
    // since the level may be gone by then.
    TaskUtil::Delay(0.3f, Callback<>([before, play, win, sound, onComplete] {
        if (UIController* ui = UIController::Existing())
            if (GamePlay* hud = ui->GamePlay.get()) hud->OnClose();
        if (play) {
            if (Pose* p = before.get()) p->FadeOut();
            play->FadeIn();
            TaskUtil::Delay(0.9f, Callback<>([play, win, sound, onComplete] {
                // With no win pose the sound and the fades are skipped and the pose on screen
                // stays, but onComplete is still scheduled.
                if (Pose* w = win.get()) {
                    if (LevelSound* s = sound.get()) s->PlayWinSound();
                    if (Pose* p = play.get()) p->FadeOut();
                    w->FadeIn();
                }
                TaskUtil::Delay(1.0f, onComplete);
            }));
        } else {
            if (Pose* w = win.get()) {
                if (LevelSound* s = sound.get()) s->PlayWinSound();
                if (Pose* p = before.get()) p->FadeOut();
                w->FadeIn();
            }
            TaskUtil::Delay(1.0f, onComplete);
        }
    }));
}

// Mirrors Win with shorter waits: 0.2 + 0.8 + 0.6 = 1.6 seconds with a play-lose pose, 0.2 + 0.8 =
// 1.0 without. The flag is set before the first delay, so a second call cannot start another
// sequence.
void Level::Lose(Callback<> onComplete) {
    if (isWin_ || isLose_) return;
    isLose_ = true;
    HintsOff();
    engine::Ref<Pose> before = poseBefore, playLose = posePlayLose, lose = poseLose;
    engine::Ref<LevelSound> sound = levelSound;
    TaskUtil::Delay(0.2f, Callback<>([before, playLose, lose, sound, onComplete] {
        if (playLose) {
            if (Pose* p = before.get()) p->FadeOut();
            playLose->FadeIn();
            TaskUtil::Delay(0.8f, Callback<>([playLose, lose, onComplete] {
                if (Pose* l = lose.get()) {
                    engine::Log::Debug("StartWin");
                    if (Pose* p = playLose.get()) p->FadeOut();
                    l->FadeIn();
                }
                TaskUtil::Delay(0.6f, Callback<>([onComplete] {
                    onComplete();
                    engine::Log::Debug("EndWin");
                }));
            }));
        } else {
            // Only a loss without its own play-lose pose has the lose sound.
            if (Pose* l = lose.get()) {
                if (LevelSound* s = sound.get()) s->PlayLoseSound();
                if (Pose* p = before.get()) p->FadeOut();
                l->FadeIn();
            }
            TaskUtil::Delay(0.8f, onComplete);
        }
    }));
}

// Leaves isWin_ untouched and asks the controller directly, so neither the hints nor the Tick
// objects change here.
void Level::TapToWin() {
    if (isWin_ || isLose_) return;
    if (GameController* gc = GameController::Instance()) gc->DoWin();
}

void Level::TapToLose() {
    if (isWin_ || isLose_) return;
    if (GameController* gc = GameController::Instance()) gc->DoLose();
}

void Level::UseHint() {
    // A hint is bought once per load, and never on levels 1 and 2 (their button is hidden).
    UIController* ui = UIController::Existing();
    GamePlay* hud = ui ? ui->GamePlay.get() : nullptr;
    engine::SceneObject* button = hud ? hud->BtnHint.get() : nullptr;
    // Once the HUD exists, its button decides: missing or hidden means no hint. Hiding it below is
    // what blocks a second use. Without a HUD the hint is given unconditionally.
    if (hud && (!button || !button->activeInHierarchy())) return;
    if (button) button->SetActive(false);
    // Stays true for the rest of the level, so that later stages reached by a tap or a pinch call
    // UseHintOn again.
    usehint = true;
    if (LevelHint* hint = levelHint.get()) hint->UseHintOn();
}

void Level::ShowHideObjLose() {
    SetActiveAll(Show, true);
    SetActiveAll(Hide, false);
}

// Clears both counters together, as Start does, so counting begins again from zero.
void Level::ResetCountObject() {
    countCompareTarget = 0;
    countTargetLose = 0;
}

// Falls back to the present main camera if the one stored in Start is gone, and gives the zero
// vector if there is none. z is set to 0 to keep the point on the 2D plane.
engine::Vec3 Level::PointerWorld() const {
    engine::Camera* cam = mainCamera.get();
    if (!cam) cam = engine::Camera::main();
    if (!cam) return {};
    const engine::Vec3 m = engine::Input::mousePosition();
    engine::Vec3 w = cam->ScreenToWorldPoint({m.x, m.y, 0});
    w.z = 0;
    return w;
}
