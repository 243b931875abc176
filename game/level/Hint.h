#pragma once
// The animated hand of a hint: it repeats its gesture while it is shown.
#include <string>

#include "engine/core/TypeInfo.h"

namespace engine {
class SkeletonPlayer;
}

class Hint : public engine::Component {
public:
    engine::Ref<engine::SkeletonPlayer> skeletonPlayer;
    std::string anim1 = "tap";
    std::string anim2 = "be";
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> positionA, positionB;
    float moveDuration = 1.0f;

    static void Describe(engine::TypeInfo<Hint>& t);

protected:
    void Start() override;

private:
    void Cycle();
};
