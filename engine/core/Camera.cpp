/*
 * Finds the cameras of the running scene and converts points between world, viewport and screen
 * space. Viewport space is the middle step: world to screen goes through it, and screen to world
 * undoes the same steps in reverse. The search for the main camera is cached between calls, while
 * allCameras searches anew.
 */
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {

ENGINE_COMPONENT(Camera);

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // Many ask every frame and the answer is a scene walk: it is kept until the
    // scene's structure (objects, activity, enabled components) or a tag changes.
    static struct {
        // Ties the entry to one engine run, since another run's counters could happen to hold the
        // same values.
        std::uint64_t run = 0;
        unsigned structure = 0, tags = 0;
        Ref<Camera> camera;  // empty: there was none
        bool valid = false, none = false;
    } cache;
    const unsigned structure = e->scene().structureVersion(), tags = SceneObject::tagChanges();
    if (cache.valid && cache.run == e->runId() && cache.structure == structure && cache.tags == tags) {
        if (cache.none) return nullptr;
        // The camera is checked again even when the counters match; if it fails, the scene is
        // walked afresh.
        Camera* c = cache.camera.get();
        if (c && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    }
    Camera* found = nullptr;
    e->scene().ForEachObject(
        [&](SceneObject& o) {
            // Returning true moves on to the next object; the walk ends at the first enabled
            // camera found.
            if (!o.activeInHierarchy() || !o.CompareTag("MainCamera")) return true;
            if (auto* c = o.GetComponent<Camera>(); c && c->enabled()) found = c;
            return found == nullptr;
        },
        false);
    // The counters were read before the walk. A missing camera is stored too, so scenes without
    // one aren't walked on every call.
    cache = {e->runId(), structure, tags, found ? found->ref<Camera>() : Ref<Camera>(), true, found == nullptr};
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (Engine* e = Engine::Current())
        for (Camera* c : e->scene().FindObjectsOfType<Camera>())
            if (c->enabled()) out.push_back(c);
    return out;
}

float Camera::aspect() const { return Screen::aspect(); }
float Camera::pixelWidth() const { return static_cast<float>(Screen::width()); }
float Camera::pixelHeight() const { return static_cast<float>(Screen::height()); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 c = transform().position();
    const float h = orthographicSize, w = halfWidth();
    // With size 5 and aspect 2 the view is 20 units wide: 5 units right of the camera gives (5 +
    // 10) / 20 = 0.75. The z becomes the distance from the camera.
    return {(world.x - c.x + w) / (2 * w), (world.y - c.y + h) / (2 * h), world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Vec3 c = transform().position();
    const float h = orthographicSize, w = halfWidth();
    // The exact inverse of WorldToViewportPoint: 0.75 in that view gives -10 + 0.75 * 20 = 5 units
    // right of the camera.
    return {c.x - w + v.x * 2 * w, c.y - h + v.y * 2 * h, c.z + v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const { return {s.x / pixelWidth(), s.y / pixelHeight(), s.z}; }
Vec3 Camera::ViewportToScreenPoint(Vec3 v) const { return {v.x * pixelWidth(), v.y * pixelHeight(), v.z}; }
Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // The ray starts on the near plane, not at the camera itself.
    Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return {origin, {0, 0, 1}};
}

}  // namespace engine
