#pragma once
// Pointer events on colliders, at the frame's pointer step: the press goes to
// the collider under the pointer nearest the camera (cameras tried from the
// highest depth down; ties by drawing order), and drag and release go to that
// collider wherever the pointer is, as long as it stays active. Every active,
// enabled component of its object hears OnPointerDown, then OnPointerDrag on
// each later frame the finger is held, then OnPointerUp. Interface elements
// do not block them (the game asks whether the pointer is over one itself).
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Collider2D;
class Component;

class PointerEvents {
public:
    void Dispatch();
    // The collider pressed by the primary finger, while it is held.
    Collider2D* pressed() const;

private:
    std::weak_ptr<Component> pressed_;
    std::weak_ptr<Component> camera_;
    int finger_ = 0;
    float depth_ = 0;  // distance from the camera to the pressed collider's plane
    Vec2 pressPos_, lastPos_;
    Vec3 pressWorld_;
};

}  // namespace engine
