#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Drawable.h"

// Draws a room's sprite in front of what lies higher up the floor:
// order = 5000 - world y + offset, when it becomes active and, with
// runOnUpdate, every frame. Works on a sprite or a world skeleton.
class Isometric2D : public engine::Component {
public:
    engine::Ref<engine::Drawable> thisRenderer;  // empty: the drawable or skeleton on this object
    float offset = 0;
    bool runOnUpdate = false;

    static int OrderFor(float worldY, float offset);
    void Apply();

    static void Describe(engine::TypeInfo<Isometric2D>& t) {
        t.Field("thisRenderer", &Isometric2D::thisRenderer)
            .Field("offset", &Isometric2D::offset)
            .Field("runOnUpdate", &Isometric2D::runOnUpdate);
    }

protected:
    void OnEnable() override { Apply(); }
    void Update() override {
        if (runOnUpdate) Apply();
    }
};
