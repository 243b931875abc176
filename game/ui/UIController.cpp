#include "game/ui/UIController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"
#include "game/level/GameController.h"
#include "game/ui/SoundManager.h"

ENGINE_COMPONENT(UIController);

void UIController::Describe(engine::TypeInfo<UIController>& t) {
    t.Field("_panelPopup", &UIController::_panelPopup)
        .Field("_fadeScreen", &UIController::_fadeScreen)
        .Method("FadeInPanel", &UIController::FadeInPanel)
        .Method("FadeOutPanel", &UIController::FadeOutPanel);
}

void UIController::OnStart() {
    // The main menu, the level list and the daily popup join here as they are built.
    GameController* gc = GameController::Instance();
    if (SectionSettings::FirstOpen()) {
        SectionSettings::FirstOpen(false);
        if (gc) {
            gc->LoadLevel(gc->CurrentLevelID(), false);
            gc->ChangeState(GameState::GamePlay);
        }
    } else if (gc && gc->CurrentLevelID() == SectionSettings::TotalLevel) {
        // The level list opens here.
    } else if (SoundManager* sound = SoundManager::Existing()) {
        sound->PlayBackgroundSound(sound->listMusicMainMenu);
    }
}

void UIController::OnCoinChanged(int value, bool /*isUpdateCoinText: the coin counter's label joins with it*/) {
    SectionSettings::Coin(SectionSettings::Coin() + value);
    if (value > 0)
        if (GameController* gc = GameController::Instance()) gc->TotalCoinEarned(gc->TotalCoinEarned() + value);
}

void UIController::OnHintChanged(int value) { SectionSettings::Hint(SectionSettings::Hint() + value); }
void UIController::OnSkipChanged(int value) { SectionSettings::Skip(SectionSettings::Skip() + value); }
void UIController::OnPowerUpChanged(int value) { SectionSettings::PowerUp(SectionSettings::PowerUp() + value); }

void UIController::StartFlyViewCoin(engine::Vec3 /*startPosition*/, int coinEarned, Callback<> onCompleteFly,
                                    engine::Camera* /*targetCamera*/) {
    isFlyingCoin_ = true;
    OnCoinChanged(coinEarned, false);
    // Until the flying coins exist the grant lands at once; the buttons that
    // wait for IsFlyingCoin are freed 0.5 s later as after a flight.
    engine::Ref<UIController> self = ref<UIController>();
    TaskUtil::Delay(this,
                    [self, onCompleteFly] {
                        if (UIController* ui = self.get()) ui->isFlyingCoin_ = false;
                        onCompleteFly();
                    },
                    0.5f);
}

void UIController::StartFadeScreen(Callback<> callback) {
    engine::ui::Image* fade = _fadeScreen.get();
    if (!fade) {
        callback();
        return;
    }
    fade->gameObject().SetActive(true);
    engine::Ref<UIController> self = ref<UIController>();
    engine::Tweens::Fade(*fade, 1, 0.45f).SetEase(engine::Ease::InBack).OnComplete([self, callback] {
        if (UIController* ui = self.get()) ui->EndFadeScreen();
        callback();
    });
}

void UIController::EndFadeScreen() {
    engine::ui::Image* fade = _fadeScreen.get();
    if (!fade) return;
    engine::Ref<engine::ui::Image> image = _fadeScreen;
    engine::Tweens::Fade(*fade, 0, 0.45f).SetEase(engine::Ease::OutBack).OnComplete([image] {
        if (engine::ui::Image* i = image.get()) i->gameObject().SetActive(false);
    });
}

void UIController::FadeInPanel() {
    engine::ui::Image* panel = _panelPopup.get();
    if (!panel) return;
    panel->gameObject().SetActive(true);
    StopRoutine(panelFade_);
    panelFade_ = StartRoutine(FadeIn(190.0f / 255.0f, _panelPopup, 0.2f, nullptr));
}

void UIController::FadeInPanelForLoading() {
    engine::ui::Image* panel = _panelPopup.get();
    if (!panel) return;
    panel->gameObject().SetActive(true);
    StopRoutine(panelFade_);
    panelFade_ = StartRoutine(FadeIn(150.0f / 255.0f, _panelPopup, 0.1f, nullptr));
}

void UIController::FadeOutPanel() {
    if (!_panelPopup) return;
    engine::Ref<engine::ui::Image> image = _panelPopup;
    StopRoutine(panelFade_);
    panelFade_ = StartRoutine(FadeOut(_panelPopup, 0.2f, Callback<>([image] {
        if (engine::ui::Image* i = image.get()) i->gameObject().SetActive(false);
    })));
}

// Always from alpha 0, whatever the image showed before.
engine::Routine UIController::FadeIn(float target, engine::Ref<engine::ui::Image> image, float time,
                                     Callback<> callback) {
    for (float elapsed = 0; elapsed < time; elapsed += engine::Time::deltaTime()) {
        if (!image) co_return;
        image->SetAlpha(target * std::clamp(elapsed / time, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    if (!image) co_return;
    image->SetAlpha(target);
    callback();
}

// The last alpha written is that of the last frame before the end; the caller hides the object.
engine::Routine UIController::FadeOut(engine::Ref<engine::ui::Image> image, float time, Callback<> onComplete) {
    if (!image) co_return;
    const float a0 = image->GetAlpha();
    for (float t = 0; t < 1; t += engine::Time::deltaTime() / time) {
        if (!image) co_return;
        image->SetAlpha(a0 * (1 - std::clamp(t, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
    onComplete();
}
