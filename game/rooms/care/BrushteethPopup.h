#pragma once
// The care corner's small popup after brushing the pet's teeth: a card that
// pops in over the dimmed screen.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

class BrushteethPopup : public engine::Component {
public:
    engine::Ref<engine::Transform> _container;

    void OnOpen();
    void OnClose();
    void Show() { OnOpen(); }

    static void Describe(engine::TypeInfo<BrushteethPopup>& t) {
        t.Field("_container", &BrushteethPopup::_container)
            .Method("OnOpen", &BrushteethPopup::OnOpen)
            .Method("OnClose", &BrushteethPopup::OnClose)
            .Method("Show", &BrushteethPopup::Show);
    }
};
