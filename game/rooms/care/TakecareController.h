#pragma once
// The pet-care panel of the room screen: one tab per care room with its
// health gauge, the care cells, and the stored use count of every care item.
// Using an item raises its group's health (never above 100), counts the use,
// plays the care in the room and, for some items, opens the brushing popup.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "game/rooms/TakecareItemAttribute.h"
#include "game/rooms/care/TakecareCellView.h"
#include "game/rooms/care/TakecareToggle.h"

class TakecareController : public engine::Component {
public:
    static constexpr int kMaxHealth = 100;

    std::vector<engine::Ref<TakecareToggle>> _toggles;
    std::vector<engine::Ref<TakecareCellView>> _takecares;
    std::vector<TakecareItemAttribute> TakecareItemAttributes;
    // Says why no page shows while the room shown has no furniture; may be absent.
    engine::Ref<engine::SceneObject> _noFurnitureNote;

    bool IsOpen() const { return isOpen_; }

    // Once, when the room screen is set up: the stored use counts, or a fresh
    // list of them (every cell at 0) when none is stored yet.
    void InitializeData();
    // The tab of the room shown opens first; from a room without care, the first tab.
    void OnOpen();
    void OnClose();
    // The close control: the panel closes and the furniture panel comes back.
    void OnClickClose();
    void OnToggleChange(bool isOn);
    // After the cell has taken its price.
    void UseItem(TakecareCellView& cell);

    static void Describe(engine::TypeInfo<TakecareController>& t);

private:
    TakecareItemAttribute& RecordOf(const TakecareItemData& data);
    void UpdateAllPercent();
    bool isOpen_ = false;
};
