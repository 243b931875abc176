/*
 * Moves small scene objects by simple geometry: orbits around a centre, a follower along z, and
 * borders set once at the edges of the camera's view. Each component works alone on its own fields
 * and skips references that are unset or gone. A free function widens the view on narrow screens.
 */
#include "game/level/Decorations.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/level/GameController.h"

ENGINE_COMPONENT(EllipseOrbit);
ENGINE_COMPONENT(CircularPath);
ENGINE_COMPONENT(ObjectFollow);
ENGINE_COMPONENT(Border);
ENGINE_COMPONENT(CameraUI);
ENGINE_COMPONENT(TransitionAnim);
ENGINE_COMPONENT(ImageCapturing);

void EllipseOrbit::Update() {
    GameController* gc = GameController::Instance();
    if (!isRun_ || !gc || !gc->IsState(GameState::GamePlay)) return;
    // The angle wraps at 360 but is used in radians: the orbit jumps once every
    // 360 / speed seconds, which the game's content was made with.
    angle_ = std::fmod(angle_ + speed * engine::Time::deltaTime(), 360.0f);
    const float c = std::cos(angle_), s = std::sin(angle_);
    // The two objects sit opposite each other: at angle 0 they are at a and -a on local x.
    if (engine::SceneObject* o = object1.get()) o->transform().setLocalPosition({a * c, 0, b * s});
    if (engine::SceneObject* o = object2.get()) o->transform().setLocalPosition({-a * c, 0, -b * s});
}

// Places first and advances the angle after, so the first frame uses the starting angle. Height
// follows the target.
void CircularPath::Update() {
    engine::Transform* t = target.get();
    if (!t) return;
    const engine::Vec3 c = t->position();
    transform().setPosition({c.x + std::cos(angle) * radius, c.y, c.z + std::sin(angle) * radius});
    angle += speed * engine::Time::deltaTime();
}

// Records the starting z gap, which LateUpdate then keeps.
void ObjectFollow::Start() {
    if (engine::Transform* t = _target.get()) distance = transform().position().z - t->position().z;
}

// Runs after the Update calls, so it follows the target's position for this frame.
void ObjectFollow::LateUpdate() {
    engine::Transform* t = _target.get();
    if (!t) return;
    const engine::Vec3 p = transform().position();
    transform().setPosition({p.x, p.y, t->position().z + distance});
}

void Border::Start() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const float depth = cam->nearClipPlane;
    auto place = [&](const engine::Ref<engine::SceneObject>& border, float vx, float vy) {
        if (engine::SceneObject* o = border.get()) o->transform().setPosition(cam->ViewportToWorldPoint({vx, vy, depth}));
    };
    place(_topBorder, 0.5f, 1);
    place(_BottomBorder, 0.5f, 0);
    place(_leftBorder, 0, 0.5f);
    place(_RightBorder, 1, 0.5f);
}

// The limit is a width of half the height. At 1080 by 2400 the ratio is 0.9, and a size of 5
// becomes about 5.56; at 1080 by 1920 it is 1.125 and nothing changes. Each call divides again, so
// call it once per camera.
float FitCameraToNarrowScreen(engine::Camera* camera) {
    const float scaleheight =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()) * 2.0f;
    if (camera && scaleheight < 1.0f) camera->orthographicSize /= scaleheight;
    return scaleheight;
}

void TransitionAnim::TransitionAn() { engine::Log::Debug("DDDDDDDDD"); }
