#pragma once
// An orthographic camera. It looks along +z from its position (cameras sit at a
// negative z, as in most 2D scenes); its rotation is not used. The main camera
// is the first active camera tagged "MainCamera".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float orthographicSize = 5.0f;  // half the view's height, in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0;  // cameras draw in order of depth
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool clearBackground = true;

    static Camera* main();
    // Every active, enabled camera, in scene order.
    static std::vector<Camera*> allCameras();
    // Width over height of what the camera shows (the screen's).
    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;
    // Half the view's width in world units.
    float halfWidth() const { return orthographicSize * aspect(); }

    // Screen points are pixels from the bottom left; z is the distance from the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    static void Describe(TypeInfo<Camera>& t) {
        t.Field("orthographicSize", &Camera::orthographicSize)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("depth", &Camera::depth)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("clearBackground", &Camera::clearBackground);
    }
};

}  // namespace engine
