#pragma once
// The level's hint objects: shown free on levels 1 and 2, bought on the others.
#include <vector>

#include "engine/core/TypeInfo.h"

class LevelHint : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> hints;

    void UseHintOn();
    void UseHintOff();

    static void Describe(engine::TypeInfo<LevelHint>& t) {
        t.Field("hints", &LevelHint::hints).Method("UseHintOn", &LevelHint::UseHintOn).Method("UseHintOff", &LevelHint::UseHintOff);
    }

protected:
    void Start() override;
};
