#pragma once
// What a component hears in OnPointerDown / OnPointerDrag / OnPointerUp: the
// primary finger on the collider it pressed. Valid during the callback only.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Collider2D;

struct PointerEvent {
    int pointerId = 0;               // the finger
    Vec2 position;                   // screen pixels now (origin bottom left, y up)
    Vec2 pressPosition;              // screen pixels where the press began
    Vec2 delta;                      // screen pixels moved since the previous event of this press
    Vec3 worldPosition;              // `position` in the world, at the pressed collider's depth
    Vec3 pressWorldPosition;         // `pressPosition` in the world, at the same depth
    Camera* camera = nullptr;        // the camera the press was seen through
    Collider2D* collider = nullptr;  // the pressed collider
};

}  // namespace engine
