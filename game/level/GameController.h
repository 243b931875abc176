#pragma once
// Owns the level series: the catalogue of 50 levels with their stored states,
// the one level instance loaded at a time, and what a win or a loss means for
// the rest of the game (popups, replays, quests, events, progress).
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/ObjectPoolManager.h"
#include "game/foundation/Singleton.h"
#include "game/level/LevelTypes.h"

class Level;
class EffectComplete;

class GameController : public Singleton<GameController> {
public:
    static constexpr const char* LevelPath = "Levels/Level_";

    GameState _gameState = GameState::UI;
    engine::Ref<engine::Transform> _parent;
    engine::Ref<engine::ui::CanvasScaler> _canvasScaler;
    engine::Ref<engine::Camera> UICamera;
    engine::Ref<EffectComplete> FxWin;
    engine::TemplateRef FxTap;
    engine::Ref<engine::SceneObject> FxWipe;
    engine::Ref<ObjectPooling::ObjectPoolManager> PoolManager;
    std::vector<LevelData> Levels;
    bool _unlockAllLevel = false;
    std::vector<std::string> TextTitle;

    int TotalCoinEarned() const { return totalCoinEarned_; }
    void TotalCoinEarned(int v) { totalCoinEarned_ = v; }
    engine::SceneObject* CurrentLevelObject() const { return currentLevelObject_.get(); }
    Level* CurrentLevel() const;
    int CurrentLevelID() const { return currentLevelID_; }
    // The number of the level on screen (CurrentLevelID moves on when a win is recorded).
    int LoadedLevelID() const { return currentLevelObject_ ? loadedLevelID_ : 0; }
    void CurrentLevelID(int v) { currentLevelID_ = v; }
    bool IsPlayLevelAds() const { return isPlayLevelAds_; }
    void IsPlayLevelAds(bool v) { isPlayLevelAds_ = v; }
    bool IsReplayLevel() const { return isReplayLevel_; }
    void IsReplayLevel(bool v) { isReplayLevel_ = v; }

    void ChangeState(GameState state) { _gameState = state; }
    bool IsState(GameState state) const { return _gameState == state; }
    float CurrentScreenAspect() const;
    // Narrow phones fit the canvas by width, wide ones by height (at the start, by the camera's aspect).
    static void FitCanvasToScreen(engine::ui::CanvasScaler& scaler, const engine::Camera* camera);

    void LoadLevel(int id, bool isPlayLevelAds);
    void DestroyLevel();
    void DoWin();
    void DoLose();
    void NextLevelData();
    void NextLevel();
    void SkipLevel();
    void ReloadLevel();
    void UseHint();
    void PlayEffct(engine::Vec3 pos);
    // What the connection watch saw last (it checks every 3 s after loading).
    bool online() const { return online_; }
    void SpawnHealth(engine::Vec3 pos);

    // A level to open straight after loading instead of the first screen (the
    // --level flag); 0 for the normal start.
    static inline int StartLevel = 0;

    static void Describe(engine::TypeInfo<GameController>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void InitLevel();
    void OnLoadingComplete();
    engine::Routine ConnectionWatch();
    engine::Routine OpenUnlockPopupSoon();
    bool giftOnLoad_ = true;  // false while the --level flag opens its level

    int totalCoinEarned_ = 0;
    engine::Ref<engine::SceneObject> currentLevelObject_;
    engine::Ref<Level> currentLevel_;
    int currentLevelID_ = 1;
    int loadedLevelID_ = 0;
    bool isPlayLevelAds_ = false;
    bool isReplayLevel_ = false;
    bool online_ = true;
};
