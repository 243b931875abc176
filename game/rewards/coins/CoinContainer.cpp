#include "game/rewards/coins/CoinContainer.h"

#include <string>

#include "game/foundation/SectionSettings.h"
#include "game/rewards/coins/ShopCoinPopup.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(CoinContainer);

void CoinContainer::Describe(engine::TypeInfo<CoinContainer>& t) {
    t.Field("_coinText", &CoinContainer::_coinText)
        .Field("_coinIcon", &CoinContainer::_coinIcon)
        .Method("Show", &CoinContainer::Show)
        .Method("Hide", &CoinContainer::Hide)
        .Method("ShowCoinPopup", &CoinContainer::ShowCoinPopup);
}

void CoinContainer::OnEnable() { UpdateCoinText(SectionSettings::Coin()); }

void CoinContainer::UpdateCoinText(int coin) {
    if (engine::ui::TextLabel* text = _coinText.get()) text->SetText(std::to_string(coin));
}

void CoinContainer::Show() { gameObject().SetActive(true); }
void CoinContainer::Hide() { gameObject().SetActive(false); }

void CoinContainer::ShowCoinPopup() {
    UIController* ui = UIController::Existing();
    if (ShopCoinPopup* popup = ui ? ui->ShopCoinPopup.get() : nullptr) popup->OnOpen();
}
