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

// The total is read only here, so a change made while the counter is visible needs a call to
// UpdateCoinText.
void CoinContainer::OnEnable() { UpdateCoinText(SectionSettings::Coin()); }

void CoinContainer::UpdateCoinText(int coin) {
    if (engine::ui::TextLabel* text = _coinText.get()) text->SetText(CoinCounterText(coin));
}

// The pill's inner field holds four digits at the counter's size; past them the
// amount is cut (never rounded up: the counter must not promise coins the
// wallet lacks) to three figures and a letter.
std::string CoinContainer::CoinCounterText(long long coin) {
    if (coin < 10'000) return std::to_string(coin);
    struct Unit {
        long long size;
        char letter;
    };
    static constexpr Unit kUnits[] = {{1'000'000'000, 'B'}, {1'000'000, 'M'}, {1'000, 'K'}};
    for (const Unit& u : kUnits) {
        if (coin < u.size) continue;
        const long long whole = coin / u.size;
        std::string s = std::to_string(whole);
        // One decimal while there is room for it: 1.2M, not 1M.
        if (whole < 10) {
            const long long tenth = coin % u.size / (u.size / 10);
            if (tenth != 0) s += "." + std::to_string(tenth);
        }
        return s + u.letter;
    }
    return std::to_string(coin);
}

void CoinContainer::Show() { gameObject().SetActive(true); }
void CoinContainer::Hide() { gameObject().SetActive(false); }

void CoinContainer::ShowCoinPopup() {
    UIController* ui = UIController::Existing();
    if (ShopCoinPopup* popup = ui ? ui->ShopCoinPopup.get() : nullptr) popup->OnOpen();
}
