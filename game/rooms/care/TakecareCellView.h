#pragma once
// One care item's cell: its price, how often it was used, and the tap that
// pays for it and gives the care.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/TextLabel.h"
#include "game/rooms/care/TakecareItemData.h"

class TakecareController;

class TakecareCellView : public engine::Component {
public:
    TakecareItemData Data;
    engine::Ref<engine::ui::TextLabel> _usedCountImage;
    engine::Ref<engine::ui::TextLabel> _coinText;  // the price; may be absent
    engine::Ref<TakecareController> _controller;

    void UpdateUI();
    void OnCellClick();

    static void Describe(engine::TypeInfo<TakecareCellView>& t);
};
