/*
 * Pops a card in over a dimmed panel and takes both away again; OnClose leaves the card at zero
 * scale, which is where the next OnOpen starts growing it from.
 */
#include "game/rooms/care/BrushteethPopup.h"

#include "engine/tween/Tweens.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(BrushteethPopup);

void BrushteethPopup::OnOpen() {
    gameObject().SetActive(true);
    if (engine::Transform* card = _container.get())
        engine::Tweens::Scale(*card, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    if (UIController* ui = UIController::Instance()) ui->FadeInPanel();
}

void BrushteethPopup::OnClose() {
    if (UIController* ui = UIController::Instance()) ui->FadeOutPanel();
    if (engine::Transform* card = _container.get()) {
        // A pop-in still running would go on writing the scale after the reset.
        engine::Tweens::KillTweensOf(card);
        card->setLocalScale({0, 0, 1});
    }
    gameObject().SetActive(false);
}
