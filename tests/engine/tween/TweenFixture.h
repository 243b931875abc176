#pragma once
// An engine with the tween system installed, as the game runs it.
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TweenSystem::Install(*engine_);
    }
    engine::TweenSystem& tweens() { return *engine_->GetSystem<engine::TweenSystem>(); }
    engine::Transform& NewTransform(const char* name = "Object", engine::Vec3 at = {}) {
        engine::SceneObject* o = scene().CreateObject(name);
        o->transform().setLocalPosition(at);
        return o->transform();
    }
};

}  // namespace testsupport
