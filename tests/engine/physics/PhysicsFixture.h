/*
 * Sets up the scene shared by the physics tests. A test places colliders with Make, turns world
 * points into screen points with Screen, feeds the input and then runs frames. The listener on
 * each of those objects turns the callbacks into journal lines, which the test compares in order.
 */
#pragma once
// An engine with the input state and the physics world installed, a main
// camera at (0, 0, -10) on a 1080 x 1920 screen (orthographic size 5), and a
// component that writes what it hears into the shared journal.
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

namespace testsupport {

// Writes lines of the form "Box down" or "Item enter Area": its own object's name, then the event,
// then the other object for triggers.
class Listener : public engine::Component {
public:
    void OnPointerDown(const engine::PointerEvent& e) override { Note("down", e); }
    void OnPointerDrag(const engine::PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const engine::PointerEvent& e) override { Note("up", e); }
    void OnTriggerEnter2D(engine::Collider2D& other) override { Write("enter " + other.gameObject().name()); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Write("exit " + other.gameObject().name()); }
    void OnTriggerEnter3D(engine::Collider3D& other) override { Write("enter3D " + other.gameObject().name()); }
    void OnTriggerExit3D(engine::Collider3D& other) override { Write("exit3D " + other.gameObject().name()); }
    // The latest pointer event of any kind, kept for checks on details that the journal leaves
    // out.
    engine::PointerEvent last;

private:
    void Note(const char* what, const engine::PointerEvent& e) {
        last = e;
        Write(what);
    }
    void Write(const std::string& what) { Journal().push_back(gameObject().name() + " " + what); }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        // Has to run first, because the engine and scene used below come from the base fixture.
        EngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        input = &engine::Input::Install(*engine_);
        world = &engine::PhysicsWorld::Install(*engine_);
        engine::SceneObject* cam = scene().CreateObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        // The journal is shared, so each test starts from an empty one.
        Journal().clear();
    }
    void TearDown() override {
        // The hook is static and may refer to a test's local variables, so it must not outlive the
        // test.
        engine::PhysicsWorld::SetDrawingOrderHook({});
        EngineTest::TearDown();
    }
    // An object at `pos` with a collider of type C and a listener.
    template <typename C = engine::BoxCollider2D>
    C* Make(const std::string& name, engine::Vec3 pos, bool trigger = false) {
        engine::SceneObject* o = scene().CreateObject(name);
        o->transform().setLocalPosition(pos);
        C* c = o->AddComponent<C>();
        c->isTrigger = trigger;
        o->AddComponent<Listener>();
        // The object belongs to the scene; callers get a plain pointer that is valid until the
        // object is destroyed.
        return c;
    }
    // Drops the depth, so points that differ only in z give the same screen position under this
    // camera.
    engine::Vec2 Screen(engine::Vec3 world) const { return camera->WorldToScreenPoint(world).xy(); }

    engine::Input* input = nullptr;
    engine::PhysicsWorld* world = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace testsupport
