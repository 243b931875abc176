#pragma once
// The coin counter: shows the stored wallet and is where flying coins land.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/TextLabel.h"

class CoinContainer : public engine::Component {
public:
    engine::Ref<engine::ui::TextLabel> _coinText;
    engine::Ref<engine::Transform> _coinIcon;

    engine::ui::TextLabel* CoinText() const { return _coinText.get(); }
    engine::Transform* CoinIcon() const { return _coinIcon.get(); }

    // Writes the wallet as CoinCounterText shows it.
    void UpdateCoinText(int coin);
    // A whole number up to 9,999; beyond, cut to a letter so that it fits the pill: 999K, 1.2M, 1B.
    static std::string CoinCounterText(long long coin);
    void Show();
    void Hide();
    // Opens the coin popup; bound to the counter's button.
    void ShowCoinPopup();

    static void Describe(engine::TypeInfo<CoinContainer>& t);

protected:
    void OnEnable() override;
};
