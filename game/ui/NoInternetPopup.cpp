/*
 * Shows and hides the offline notice; isOpen_ makes repeated opens harmless, so the 0.5 s fade
 * starts once per showing.
 */
#include "game/ui/NoInternetPopup.h"

#include "engine/net/Reachability.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(NoInternetPopup);

void NoInternetPopup::Describe(engine::TypeInfo<NoInternetPopup>& t) { t.Field("_container", &NoInternetPopup::_container); }

void NoInternetPopup::OnOpen() {
    if (isOpen_) return;
    isOpen_ = true;
    gameObject().SetActive(true);
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
}

void NoInternetPopup::OnClose() {
    // A close while still offline is ignored: isOpen_ stays true and the notice stays up.
    if (!engine::Reachability::IsReachable()) return;
    isOpen_ = false;
    if (engine::ui::CanvasGroup* group = _container.get()) group->SetAlpha(0);
    gameObject().SetActive(false);
}
