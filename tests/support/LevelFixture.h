#pragma once
// A game scene small enough for level tests: a main camera (orthographic size
// 5 at z -10, so 192 screen pixels per world unit on a 1080 x 1920 screen),
// the game controller, and the engine systems a level needs.
#include "app/EngineSystems.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

class LevelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Input::Install(*engine_);
        engine::PhysicsWorld::Install(*engine_);
        app::ConnectDrawingOrderToPhysics();
        engine::TweenSystem::Install(*engine_);
        engine::SceneObject* cam = scene().CreateObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        gc = scene().CreateObject("GameController")->AddComponent<GameController>();
        Frame(1);
    }
    // Loads a fixture level (tests/fixtures/Levels/Level_N.json) and lets it start.
    Level* Load(int n) {
        gc->LoadLevel(n, false);
        gc->ChangeState(GameState::GamePlay);
        Frame(2);
        return gc->CurrentLevel();
    }
    engine::Vec2 ScreenOf(engine::SceneObject* o) { return camera->WorldToScreenPoint(o->transform().position()).xy(); }
    engine::Vec2 ScreenOfWorld(engine::Vec2 w) { return camera->WorldToScreenPoint({w.x, w.y, 0}).xy(); }
    engine::Input& input() { return *engine::Input::Current(); }
    void Press(engine::Vec2 p) { input().FeedPointerDown(p), Frame(1); }
    void MoveTo(engine::Vec2 p) { input().FeedPointerMove(p), Frame(1); }
    void Release(engine::Vec2 p) { input().FeedPointerUp(p), Frame(1); }
    void Tap(engine::Vec2 from, engine::Vec2 to) {
        Press(from);
        MoveTo(to);
        Release(to);
    }
    // Drags in steps of at most 20 px, one frame each, taking at least a
    // quarter of a second as a finger would.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        Press(from);
        const int steps = std::max(15, static_cast<int>(engine::Vec2::Distance(from, to) / 20.0f));
        for (int i = 1; i <= steps; ++i) MoveTo(engine::Lerp(from, to, static_cast<float>(i) / steps));
        Release(to);
    }
    Level* level() { return gc->CurrentLevel(); }

    engine::Camera* camera = nullptr;
    GameController* gc = nullptr;
};

}  // namespace testsupport
