#pragma once
// The root component of every level template: the outcome flags, the lists
// the interactions show, hide and count, the drag counters, the closing
// sequences with their poses, and the finger trail and tap burst.
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/TypeInfo.h"
#include "game/foundation/Callback.h"

class Pose;
class LevelHint;
class LevelSound;

class Level : public engine::Component {
public:
    // Outcome flags (properties in the game's own words).
    bool IsWin() const { return isWin_; }
    void IsWin(bool v) { isWin_ = v; }
    bool IsLose() const { return isLose_; }
    void IsLose(bool v) { isLose_ = v; }

    bool hint2 = false;
    engine::Ref<engine::SceneObject> Hint2;
    bool usehint = false;
    bool IsDragGame = false;
    std::vector<engine::Ref<engine::SceneObject>> Tick;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<engine::Ref<engine::SceneObject>> Show, Hide;
    engine::Ref<Pose> poseBefore, posePlay, poseWin, posePlayLose, poseLose;
    engine::Ref<LevelSound> levelSound;
    std::vector<engine::Ref<engine::SceneObject>> ListWin, ListLose, ListTapOn, ListTapOff, ListDragOn;
    bool isTrailRender = false;
    int countCompareTarget = 0;
    int countTargetLose = 0;
    int countTargetPlay = 0;
    engine::Ref<LevelHint> levelHint;
    engine::Vec3 startSwipePosition;
    bool isSwiping = false;

    void CheckWin();
    void CheckLose();
    void Win(Callback<> onComplete);
    void Lose(Callback<> onComplete);
    void TapToWin();
    void TapToLose();
    void UseHint();
    void ShowHideObjLose();
    void ResetCountObject();

    static void Describe(engine::TypeInfo<Level>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void HintsOff();
    // Pointer position in world space (main camera), z 0.
    engine::Vec3 PointerWorld() const;
    bool trailStarted_ = false;
    bool isWin_ = false;
    bool isLose_ = false;
};
