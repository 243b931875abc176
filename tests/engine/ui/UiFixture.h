/*
 * Drives the interface system through a pointer that tests script themselves. SetUp installs the
 * system on the engine and gives it the pointer, which the fixture shares. Load and Get then reach
 * objects and components, while Tap and Drag change the pointer and run a frame after each change,
 * so press, move and release fall in separate frames.
 */
#pragma once
// An engine with the interface system installed and a scripted pointer.
#include <memory>

#include "engine/core/Screen.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        EngineTest::SetUp();
        ui = &engine::ui::UiSystem::Install(*engine_);
        pointer = std::make_shared<engine::ui::ScriptedPointer>();
        ui->SetPointerSource(pointer);
    }
    // The screen size is static and outlives the engine, so a test that changed it must not pass
    // its size on.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::SetSize(1080, 1920);
    }

    engine::SceneObject* Load(const std::string& path) {
        engine::SceneObject* o = engine::Templates::Instantiate(scene(), path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    template <typename T>
    T* Get(const std::string& path) {
        engine::SceneObject* o = scene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    void Tap(engine::Vec2 p) {
        pointer->Press(p);
        Frame();
        pointer->Release();
        Frame();
    }
    // Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        pointer->Press(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // Counting from 1 makes the last move land exactly on `to`: with 10 steps from x 0 to
            // 100, the moves are 10, 20, up to 100.
            pointer->Move(engine::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        pointer->Release();
        Frame();
    }

    engine::ui::UiSystem* ui = nullptr;
    std::shared_ptr<engine::ui::ScriptedPointer> pointer;
};

}  // namespace testsupport
