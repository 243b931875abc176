/*
 * Loads one numbered level at a time and moves the player's progress when it ends. Awake builds
 * the level catalogue, Start waits for the loading screen, and OnLoadingComplete opens either the
 * first screen or the level named by StartLevel. LoadLevel replaces the current instance; DoWin
 * and DoLose answer its result, one with a popup, the other with a delayed reload. After a win
 * NextLevelData must advance currentLevelID_ before NextLevel loads that id. Level ids count from
 * 1, while Levels is indexed from 0.
 */
#include "game/level/GameController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "game/daily/DailyQuestController.h"
#include "game/foundation/EventDispacher.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"
#include "game/level/Effects.h"
#include "game/level/Level.h"
#include "game/rewards/offers/ItemOffers.h"
#include "game/rewards/offers/ShopUnlockPopup.h"
#include "engine/input/Input.h"
#include "game/services/Bridge.h"
#include "game/ui/GamePlay.h"
#include "game/ui/ListLevel.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/NoInternetPopup.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WinPopup.h"

ENGINE_COMPONENT(GameController);

void GameController::Describe(engine::TypeInfo<GameController>& t) {
    t.Field("_parent", &GameController::_parent)
        .Field("_canvasScaler", &GameController::_canvasScaler)
        .Field("UICamera", &GameController::UICamera)
        .Field("FxWin", &GameController::FxWin)
        .Field("FxTap", &GameController::FxTap)
        .Field("FxWipe", &GameController::FxWipe)
        .Field("PoolManager", &GameController::PoolManager)
        .Field("_unlockAllLevel", &GameController::_unlockAllLevel)
        .Field("TextTitle", &GameController::TextTitle)
        .Field("TotalCoinEarned", &GameController::totalCoinEarned_);
}

Level* GameController::CurrentLevel() const { return currentLevel_.get(); }

void GameController::Awake() {
    // Must come first: with _unlockAllLevel set it writes LastLevel, which the next line reads
    // back as the current level.
    InitLevel();
    currentLevelID_ = SectionSettings::LastLevel();
}

void GameController::InitLevel() {
    Levels.clear();
    if (_unlockAllLevel) SectionSettings::LastLevel(SectionSettings::TotalLevel);
    for (int i = 0; i < SectionSettings::TotalLevel; ++i) {
        LevelData data(i);
        if (_unlockAllLevel) data.State(LevelState::Pass);
        Levels.push_back(data);
    }
    // Skipped under _unlockAllLevel, where it would lower level 1 from Pass to Unlock. Levels[0]
    // needs TotalLevel to be at least 1.
    if (SectionSettings::FirstOpen() && !_unlockAllLevel) Levels[0].State(LevelState::Unlock);
}

void GameController::Start() {
    engine::Input::setMultiTouchEnabled(false);
    engine::Time::setTargetFrameRate(60);
    if (engine::ui::CanvasScaler* scaler = _canvasScaler.get()) FitCanvasToScreen(*scaler, UICamera.get());
    UIController* ui = UIController::Existing();
    LoadingScreen* loading = ui ? ui->LoadingPopup.get() : nullptr;
    engine::Ref<GameController> self = ref<GameController>();
    auto done = [self] {
        if (GameController* gc = self.get()) gc->OnLoadingComplete();
    };
    if (loading)
        loading->Run(done);
    else
        done();
}

void GameController::OnLoadingComplete() {
    StartRoutine(ConnectionWatch());
    // A scene without the interface (a bare level in a test) has no first screen to choose.
    UIController* ui = scene().FindObjectOfType<UIController>();
    if (!ui) return;
    if (StartLevel > 0) {
        // Straight into a level (the --level flag): the HUD over it, no menu.
        const int level = StartLevel;
        // StartLevel is static and would outlive this controller, so it is cleared to serve one
        // start only.
        StartLevel = 0;
        if (SectionSettings::FirstOpen()) SectionSettings::FirstOpen(false);
        if (MainMenu* menu = ui->MainMenu.get()) menu->OnClose();
        if (GamePlay* hud = ui->GamePlay.get()) hud->OnOpen();
        // The level's script plays it from the moment it loads, so no gift covers it.
        giftOnLoad_ = false;
        // LoadLevel reads giftOnLoad_ before it returns, so lowering the flag around this one call
        // is enough.
        LoadLevel(level, false);
        giftOnLoad_ = true;
        ChangeState(GameState::GamePlay);
        return;
    }
    ui->OnStart();
}

namespace {
float ScreenAspect(const engine::Camera* camera) { return TaskUtil::Round(camera ? camera->aspect() : 1.0f, 2); }
}  // namespace

float GameController::CurrentScreenAspect() const { return ScreenAspect(UICamera.get()); }

// The aspect is rounded to two decimals first. A 1080 by 2400 screen gives 0.45 and matches width
// (0); 1080 by 1920 gives 0.56 and matches height (1). At 0.5 neither test holds and the scaler
// keeps its setting. A missing camera counts as 1.0.
void GameController::FitCanvasToScreen(engine::ui::CanvasScaler& scaler, const engine::Camera* camera) {
    const float aspect = ScreenAspect(camera);
    if (aspect < 0.5f) scaler.SetMatchWidthOrHeight(0);
    if (aspect > 0.5f) scaler.SetMatchWidthOrHeight(1);
}

engine::Routine GameController::ConnectionWatch() {
    for (;;) {
        co_await engine::Wait(3.0f);
        // Stored before the interface is looked up, so online() stays current even with no notice
        // to show. Until the first check it reports the initial true.
        online_ = engine::Reachability::IsReachable();
        UIController* ui = UIController::Existing();
        NoInternetPopup* notice = ui ? ui->noInternetPopup.get() : nullptr;
        if (!notice) continue;
        if (!online_ && !notice->IsOpen()) notice->OnOpen();
        if (online_ && notice->IsOpen()) notice->OnClose();
    }
}

engine::Routine GameController::OpenUnlockPopupSoon() {
    co_await engine::Wait(0.5f);
    UIController* ui = UIController::Existing();
    if (ShopUnlockPopup* gift = ui ? ui->ShopUnlockPopup.get() : nullptr) gift->OnOpen();
}

// Swaps the loaded level for level id, clamped to 1..TotalLevel. The swap is done when the call
// returns, so callers can use CurrentLevel() at once, but it is null if the template fails to
// build or has no Level at its root.
void GameController::LoadLevel(int id, bool isPlayLevelAds) {
    id = std::clamp(id, 1, SectionSettings::TotalLevel);
    UIController* ui = UIController::Existing();
    GamePlay* hud = ui ? ui->GamePlay.get() : nullptr;
    if (hud) {
        if (engine::ui::TextLabel* name = hud->LevelName.get()) name->SetText("LEVEL " + std::to_string(id));
        if (engine::ui::TextLabel* caption = hud->title.get())
            caption->SetText(static_cast<std::size_t>(id) <= TextTitle.size() ? TextTitle[static_cast<std::size_t>(id - 1)]
                                                                               : std::string());
    }
    isPlayLevelAds_ = isPlayLevelAds;
    // The old level goes before the new one is built, so a failed build leaves no level and DoWin
    // and DoLose return early.
    DestroyLevel();
    const std::string path = LevelPath + std::to_string(id);
    std::string error;
    auto tree = engine::Templates::Build(path, &error);
    if (!tree) {
        engine::Log::Error("Level " + std::to_string(id) + " cannot be loaded: " + error);
    } else {
        tree->setName("Level_" + std::to_string(id));
        engine::SceneObject* parent = _parent ? &_parent->gameObject() : nullptr;
        engine::SceneObject* level = scene().Attach(std::move(tree), parent);
        currentLevelObject_ = level->ref();
        Level* component = level->GetComponent<Level>();
        if (!component) engine::Log::Error(path + " has no Level component at its root");
        currentLevel_ = component ? component->ref<Level>() : engine::Ref<Level>();
    }
    // Both ids start equal. NextLevelData later moves currentLevelID_ on, while loadedLevelID_
    // keeps naming the level on screen.
    currentLevelID_ = id;
    loadedLevelID_ = id;
    // Levels 1 and 2 show their hint for free.
    if (hud)
        if (engine::SceneObject* hint = hud->BtnHint.get()) hint->SetActive(id >= 3);
    if (Bridge* bridge = Bridge::Instance()) bridge->SendEventLoadLevel(id);
    // The gift is picked at every first load of a level, and offered on levels 3, 8, 13 ...
    if (!isReplayLevel_) {
        ShopUnlockPopup* gift = ui ? ui->ShopUnlockPopup.get() : nullptr;
        const bool offered = gift && gift->CanOpen();
        if (offered && giftOnLoad_ && IsGiftLevel(id)) StartRoutine(OpenUnlockPopupSoon());
    }
    // A replay mark covers one load: DoLose sets it, the reload skips the gift, and it is cleared
    // here.
    isReplayLevel_ = false;
}

void GameController::DestroyLevel() {
    if (engine::SceneObject* o = currentLevelObject_.get()) scene().Destroy(o);
    // Reset here so that CurrentLevel() gives null at once, whenever the scene frees the object.
    currentLevelObject_.reset();
    currentLevel_.reset();
}

void GameController::DoWin() {
    Level* level = CurrentLevel();
    // The UI state doubles as a latch: the first win sets it and further calls return here.
    // LoadLevel leaves the state alone, so GamePlay has to be set again before the next win can
    // count.
    if (!level || IsState(GameState::UI)) return;
    ChangeState(GameState::UI);
    level->IsWin(false);
    // The 0.6 s start when the level runs this callback; the effect, quests and On_Win below do
    // not wait for the popup.
    level->Win(Callback<>([] {
        TaskUtil::Delay(0.6f, Callback<>([] {
            if (UIController* ui = UIController::Existing())
                if (WinPopup* popup = ui->WinPopup.get()) popup->OnOpen();
            if (SoundManager* sound = SoundManager::Existing()) {
                sound->ControlBGM(3);
                sound->PlayAudioClip(sound->winFinalPopup);
            }
        }));
    }));
    if (EffectComplete* fx = FxWin.get()) fx->PlayEffect();
    if (DailyQuestController* quests = DailyQuestController::Current()) {
        quests->TriggerQuestAmount(DailyQuestType::PassTheLevel);
        quests->TriggerQuestAmount(DailyQuestType::WinTheGame);
    }
    EventDispacher<>::Dispatch(EventName::On_Win);
}

void GameController::DoLose() {
    Level* level = CurrentLevel();
    if (!level || (level->IsWin() && level->IsLose())) return;
    level->IsLose(false);
    // Set ahead of the delayed ReloadLevel, so that LoadLevel treats it as a replay and offers no
    // gift.
    isReplayLevel_ = true;
    level->Lose(Callback<>([] {
        TaskUtil::Delay(0.6f, Callback<>([] {
            if (GameController* gc = GameController::Instance()) gc->ReloadLevel();
        }));
    }));
    EventDispacher<>::Dispatch(EventName::On_Lose);
}

// Records a win and moves the current id. Winning level 7 while LastLevel is 7 sets Levels[6] to
// Pass, unlocks Levels[7] if it was locked, and makes both ids 8. Winning level 3 after that
// changes no state and only moves the current id to 4. With isPlayLevelAds_ the level is marked
// Pass and neither id moves.
void GameController::NextLevelData() {
    const int total = SectionSettings::TotalLevel;
    if (isPlayLevelAds_) {
        Levels[static_cast<std::size_t>(std::clamp(currentLevelID_, 1, total) - 1)].State(LevelState::Pass);
        return;
    }
    if (currentLevelID_ == SectionSettings::LastLevel()) {
        Levels[static_cast<std::size_t>(std::clamp(currentLevelID_, 1, total) - 1)].State(LevelState::Pass);
        // On the last level the clamp yields that same level again (of 50, id 50 gives index 49
        // twice). It was just set to Pass, so the Lock test leaves it alone.
        LevelData& next = Levels[static_cast<std::size_t>(std::clamp(currentLevelID_, 0, total - 1))];
        if (next.State() == LevelState::Lock) next.State(LevelState::Unlock);
        SectionSettings::LastLevel(std::clamp(SectionSettings::LastLevel() + 1, 0, total));
    }
    currentLevelID_ = std::clamp(currentLevelID_ + 1, 0, total);
}

// Relies on NextLevelData having advanced the id. With isPlayLevelAds_ it was not advanced, so
// play returns to LastLevel.
void GameController::NextLevel() { LoadLevel(isPlayLevelAds_ ? SectionSettings::LastLevel() : currentLevelID_, false); }

void GameController::SkipLevel() {
    if (DailyQuestController* quests = DailyQuestController::Current())
        quests->TriggerQuestAmount(DailyQuestType::PassTheLevel);
    const int total = SectionSettings::TotalLevel;
    if (isPlayLevelAds_) {
        LoadLevel(SectionSettings::LastLevel(), false);
        return;
    }
    if (currentLevelID_ == total) {
        engine::Ref<GameController> self = ref<GameController>();
        // After the final level there is nothing to load, so the level list opens instead. Without
        // an interface the level is only destroyed.
        auto toTheList = [self] {
            if (GameController* gc = self.get()) gc->DestroyLevel();
            if (UIController* ui = UIController::Existing())
                if (ListLevel* list = ui->SelectLevel.get()) list->OnOpen(true, false);
        };
        if (UIController* ui = UIController::Existing())
            ui->StartFadeScreen(Callback<>(toTheList));
        else
            toTheList();
        return;
    }
    // Progress moves only when the skipped level is the one LastLevel names: skipping 12 with
    // LastLevel 12 gives 13, and Levels[12] becomes Unlock below unless it is already Pass. The
    // skipped level keeps its own state.
    if (currentLevelID_ == SectionSettings::LastLevel())
        SectionSettings::LastLevel(std::clamp(SectionSettings::LastLevel() + 1, 0, total));
    currentLevelID_ = std::clamp(currentLevelID_ + 1, 0, total);
    LoadLevel(currentLevelID_, false);
    LevelData& now = Levels[static_cast<std::size_t>(currentLevelID_ - 1)];
    if (now.State() != LevelState::Pass) now.State(LevelState::Unlock);
}

void GameController::ReloadLevel() {
    // This builds a fresh instance, so ShowHideObjLose has to come after it to act on the new
    // level.
    LoadLevel(currentLevelID_, false);
    if (SectionSettings::IsReplyLevelLose())
        if (Level* level = CurrentLevel()) level->ShowHideObjLose();
}

void GameController::UseHint() {
    if (DailyQuestController* quests = DailyQuestController::Current())
        quests->TriggerQuestAmount(DailyQuestType::UseTheHint);
    if (Bridge* bridge = Bridge::Instance()) bridge->SendEventShowHint(currentLevelID_);
    if (Level* level = CurrentLevel()) level->UseHint();
}

void GameController::PlayEffct(engine::Vec3 pos) {
    if (engine::SceneObject* fx = FxWipe.get()) fx->transform().setPosition(pos);
}

void GameController::SpawnHealth(engine::Vec3 pos) {
    ObjectPooling::ObjectPoolManager* pool = PoolManager.get();
    if (!pool || FxTap.empty()) return;
    if (engine::SceneObject* burst = pool->SpawnObject(FxTap, true)) burst->transform().setPosition(pos);
}
