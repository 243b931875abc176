#pragma once
// The notice shown while the device has no connection. It has no button: the
// connection watch opens it and closes it once the network is back.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"

class NoInternetPopup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> _container;

    bool IsOpen() const { return isOpen_; }
    void OnOpen();
    void OnClose();

    static void Describe(engine::TypeInfo<NoInternetPopup>& t);

private:
    bool isOpen_ = false;
};
