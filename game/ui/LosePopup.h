#pragma once
// A popup with replay and skip-by-video for a lost level. No flow of the game
// opens it (a lost level reloads itself); it is ready for one that does.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"

class LosePopup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<engine::SceneObject> _levelArea;
    std::vector<engine::Ref<engine::Transform>> _scaleButtons;
    bool _checkoutSelect = false;

    void OnOpen();
    void OnClose();
    void OnClickSkipLevel();
    void OnClickReplayLevel();

    static void Describe(engine::TypeInfo<LosePopup>& t);
};
