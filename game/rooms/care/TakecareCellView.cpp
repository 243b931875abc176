/*
 * Draws a care item's price and use count and handles the tap on it. A tap first checks the coins,
 * then takes the price, then hands the cell to the controller, which counts the use and plays the
 * care.
 */
#include "game/rooms/care/TakecareCellView.h"

#include "game/foundation/SectionSettings.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rooms/care/TakecareController.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(TakecareCellView);

void TakecareCellView::Describe(engine::TypeInfo<TakecareCellView>& t) {
    t.Field("Data", &TakecareCellView::Data)
        .Field("_usedCountImage", &TakecareCellView::_usedCountImage)
        .Field("_coinText", &TakecareCellView::_coinText)
        .Field("_controller", &TakecareCellView::_controller)
        .Method("UpdateUI", &TakecareCellView::UpdateUI)
        .Method("OnCellClick", &TakecareCellView::OnCellClick);
}

void TakecareCellView::UpdateUI() {
    if (engine::ui::TextLabel* count = _usedCountImage.get()) count->SetText(std::to_string(Data.UsedCount));
    if (engine::ui::TextLabel* price = _coinText.get()) price->SetText(std::to_string(Data.Coin));
}

void TakecareCellView::OnCellClick() {
    UIController* ui = UIController::Instance();
    if (!ui) return;
    // Holding exactly the price is enough: with 50 coins a price of 50 goes through and leaves 0.
    if (SectionSettings::Coin() < Data.Coin) {
        // The coin popup, for coins by video; nothing is taken.
        if (CoinContainer* coins = ui->CoinContainer.get()) coins->ShowCoinPopup();
        return;
    }
    // The price is taken before UseItem, which checks no coins itself and relies on the cell
    // having paid.
    ui->OnCoinChanged(-Data.Coin, true);
    if (TakecareController* controller = _controller.get()) controller->UseItem(*this);
    UpdateUI();
}
