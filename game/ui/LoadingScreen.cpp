/*
 * Empties the bar at Start, and on Run fills it with a tween whose completion calls the callback
 * and then hides the container.
 */
#include "game/ui/LoadingScreen.h"

#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(LoadingScreen);

void LoadingScreen::Describe(engine::TypeInfo<LoadingScreen>& t) {
    t.Field("container", &LoadingScreen::container)
        .Field("slider", &LoadingScreen::slider)
        .Field("animationCurve", &LoadingScreen::animationCurve);
}

void LoadingScreen::Start() {
    if (engine::ui::Image* bar = slider.get()) bar->SetFillAmount(0);
}

bool LoadingScreen::IsOpen() const {
    const engine::SceneObject* screen = container.get();
    return screen && screen->activeInHierarchy();
}

void LoadingScreen::Run(std::function<void()> onCompleteLoadingScreen) {
    engine::Ref<engine::SceneObject> screen = container;
    // Captures the container and the callback rather than this component. The callback runs before
    // the container is hidden, so the next screen can be set up behind it.
    auto finish = [screen, done = std::move(onCompleteLoadingScreen)] {
        if (done) done();
        if (engine::SceneObject* s = screen.get()) s->SetActive(false);
    };
    engine::ui::Image* bar = slider.get();
    // With no bar to tween, loading completes at once.
    if (!bar) {
        finish();
        return;
    }
    bar->SetFillAmount(0);
    engine::Tweens::Fill(*bar, 1, duration).SetEase(animationCurve).OnComplete(finish);
}
