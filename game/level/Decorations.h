#pragma once
// Small decorative behaviours of level templates and the game scene: orbits,
// a depth follower, screen-edge borders, camera fitting for narrow screens,
// and two hooks for animation events.
#include "engine/core/Camera.h"
#include "engine/core/TypeInfo.h"

// Keeps two objects at opposite ends of an ellipse around this object, while a level is played.
class EllipseOrbit : public engine::Component {
public:
    engine::Ref<engine::SceneObject> object1, object2;
    float a = 5, b = 3, speed = 1;
    bool IsRun() const { return isRun_; }
    void IsRun(bool v) { isRun_ = v; }
    void SetRun(bool v) { isRun_ = v; }
    static void Describe(engine::TypeInfo<EllipseOrbit>& t) {
        t.Field("object1", &EllipseOrbit::object1)
            .Field("object2", &EllipseOrbit::object2)
            .Field("a", &EllipseOrbit::a)
            .Field("b", &EllipseOrbit::b)
            .Field("speed", &EllipseOrbit::speed)
            .Method("SetRun", &EllipseOrbit::SetRun);
    }

protected:
    void OnEnable() override { isRun_ = true; }
    void Update() override;

private:
    float angle_ = 0;
    bool isRun_ = false;
};

// Circles its object around a target in the x-z plane.
class CircularPath : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float speed = 2, radius = 1, angle = 0;
    static void Describe(engine::TypeInfo<CircularPath>& t) {
        t.Field("target", &CircularPath::target)
            .Field("speed", &CircularPath::speed)
            .Field("radius", &CircularPath::radius)
            .Field("angle", &CircularPath::angle);
    }

protected:
    void Update() override;
};

// Keeps its depth at a fixed distance from a target's depth.
class ObjectFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> _target;
    float distance = 0;
    static void Describe(engine::TypeInfo<ObjectFollow>& t) { t.Field("_target", &ObjectFollow::_target); }

protected:
    void Start() override;
    void LateUpdate() override;
};

// Puts four border objects on the screen's edges.
class Border : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _leftBorder, _RightBorder, _topBorder, _BottomBorder;
    static void Describe(engine::TypeInfo<Border>& t) {
        t.Field("_leftBorder", &Border::_leftBorder)
            .Field("_RightBorder", &Border::_RightBorder)
            .Field("_topBorder", &Border::_topBorder)
            .Field("_BottomBorder", &Border::_BottomBorder);
    }

protected:
    void Start() override;
};

// Narrow screens (below 1:2) see as much width as a 1:2 screen would.
float FitCameraToNarrowScreen(engine::Camera* camera);

class CameraUI : public engine::Component {
public:
    engine::Ref<engine::Camera> _camera;
    float scaleheight = 0;
    static void Describe(engine::TypeInfo<CameraUI>& t) { t.Field("_camera", &CameraUI::_camera); }

protected:
    void Awake() override { scaleheight = FitCameraToNarrowScreen(_camera.get()); }
};

class TransitionAnim : public engine::Component {
public:
    void TransitionAn();
    static void Describe(engine::TypeInfo<TransitionAnim>& t) { t.Method("TransitionAn", &TransitionAnim::TransitionAn); }
};

class ImageCapturing : public engine::Component {};
