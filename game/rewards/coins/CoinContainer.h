#pragma once
// The coin counter: shows the stored wallet and is where flying coins land.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/TextLabel.h"

class CoinContainer : public engine::Component {
public:
    engine::Ref<engine::ui::TextLabel> _coinText;
    engine::Ref<engine::Transform> _coinIcon;

    engine::ui::TextLabel* CoinText() const { return _coinText.get(); }
    engine::Transform* CoinIcon() const { return _coinIcon.get(); }

    void UpdateCoinText(int coin);
    void Show();
    void Hide();
    // Opens the coin popup; bound to the counter's button.
    void ShowCoinPopup();

    static void Describe(engine::TypeInfo<CoinContainer>& t);

protected:
    void OnEnable() override;
};
