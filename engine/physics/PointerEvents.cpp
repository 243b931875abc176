/*
 * Turns the primary mouse button's state into down, drag and up calls on the components of one
 * collider's object. The press frame casts a ray through the cameras and stores the collider hit,
 * its camera, its depth and the position; later frames work from that state without casting again.
 * The references are weak, so a press does not keep its collider or camera alive. Drag deltas are
 * measured from the previous call.
 */
#include "engine/physics/PointerEvents.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
template <typename F>
void SendToActive(SceneObject& o, F&& call) {
    const auto components = o.components();
    for (const auto& c : components)
        if (c->isActiveAndEnabled()) call(*c);
}
}  // namespace

Collider2D* PointerEvents::pressed() const {
    auto p = pressed_.lock();
    return p && p->isActiveAndEnabled() ? static_cast<Collider2D*>(p.get()) : nullptr;
}

void PointerEvents::Dispatch() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world || !Input::Current()) return;
    const Vec2 pos = Input::mousePosition().xy();

    auto makeEvent = [&](Collider2D& c, Camera* cam) {
        PointerEvent e;
        e.pointerId = finger_;
        e.position = pos;
        e.pressPosition = pressPos_;
        e.delta = pos - lastPos_;
        e.camera = cam;
        e.collider = &c;
        e.worldPosition = cam ? cam->ScreenToWorldPoint({pos.x, pos.y, depth_}) : Vec3(pos);
        e.pressWorldPosition = pressWorld_;
        return e;
    };

    if (Input::GetMouseButtonDown(0)) {
        pressed_.reset();
        std::vector<Camera*> cameras = Camera::allCameras();
        std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
        for (Camera* cam : cameras) {
            const Ray ray = cam->ScreenPointToRay(pos);
            auto hit = world->GetRayIntersection(ray, cam->farClipPlane - cam->nearClipPlane);
            if (!hit) continue;
            pressed_ = hit->collider->shared_from_this();
            camera_ = cam->shared_from_this();
            finger_ = Input::primaryFinger().value_or(0);
            // A camera at z -10 and a hit at z 2 give depth 12, reused by later events so
            // worldPosition stays at that distance.
            depth_ = hit->point.z - cam->transform().position().z;
            // Both are set before makeEvent reads them, so the down event has a zero delta.
            pressPos_ = lastPos_ = pos;
            pressWorld_ = cam->ScreenToWorldPoint({pos.x, pos.y, depth_});
            PointerEvent e = makeEvent(*hit->collider, cam);
            SendToActive(hit->collider->gameObject(), [&](Component& c) { c.OnPointerDown(e); });
            break;
        }
        return;
    }
    Collider2D* c = pressed();
    // A collider disabled or destroyed while held ends the press without OnPointerUp.
    if (!c) {
        pressed_.reset();
        return;
    }
    auto camLock = camera_.lock();
    Camera* cam = camLock && camLock->IsAlive() ? static_cast<Camera*>(camLock.get()) : nullptr;
    // The second test ends the press even when the release edge itself was not seen.
    if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) {
        PointerEvent e = makeEvent(*c, cam);
        // Cleared before the handlers run, so pressed() is already null inside OnPointerUp.
        pressed_.reset();
        SendToActive(c->gameObject(), [&](Component& x) { x.OnPointerUp(e); });
        return;
    }
    PointerEvent e = makeEvent(*c, cam);
    lastPos_ = pos;
    SendToActive(c->gameObject(), [&](Component& x) { x.OnPointerDrag(e); });
}

}  // namespace engine
