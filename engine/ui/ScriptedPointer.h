#pragma once
// A pointer driven by code: tests (and anything headless) press, move and
// release it between frames; the next frame sees the change.
#include "engine/core/Time.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class ScriptedPointer : public PointerSource {
public:
    void Press(Vec2 p) {
        position_ = p;
        present_ = held_ = true;
        downFrame_ = Time::frameCount() + 1;
    }
    void Move(Vec2 p) {
        position_ = p;
        present_ = true;
    }
    void Release() {
        if (!held_) return;
        held_ = false;
        upFrame_ = Time::frameCount() + 1;
    }
    void Release(Vec2 p) {
        Move(p);
        Release();
    }
    // Wheel notches at the pointer, seen on the next frame.
    void Scroll(Vec2 notches) {
        scroll_ = notches;
        scrollFrame_ = Time::frameCount() + 1;
    }

    PointerState State() const override {
        PointerState s;
        s.position = position_;
        s.present = present_;
        s.down = Time::frameCount() == downFrame_;
        s.up = Time::frameCount() == upFrame_;
        s.held = held_;
        if (Time::frameCount() == scrollFrame_) s.scroll = scroll_;
        return s;
    }

private:
    Vec2 position_;
    bool present_ = false, held_ = false;
    long long downFrame_ = -1, upFrame_ = -1, scrollFrame_ = -1;
    Vec2 scroll_;
};

}  // namespace engine::ui
