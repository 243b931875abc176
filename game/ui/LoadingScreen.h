#pragma once
// The loading screen at launch: a bar that fills over 7 s along an ease
// curve set in the scene, then hands over to the first screen.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/EaseCurve.h"
#include "engine/ui/Image.h"

class LoadingScreen : public engine::Component {
public:
    static constexpr float duration = 7.0f;

    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::ui::Image> slider;
    engine::EaseCurve animationCurve;

    void Run(std::function<void()> onCompleteLoadingScreen);
    bool IsOpen() const;

    static void Describe(engine::TypeInfo<LoadingScreen>& t);

protected:
    void Start() override;
};
